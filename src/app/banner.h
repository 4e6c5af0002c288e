// The banner every run begins with, and the usage text for too few arguments.
#pragma once

// The command line was not complete: a script must be able to tell.
inline constexpr int StatusUsage = 2;

void WriteBanner();
void WriteUsage();

// The usage text's lines for the switches, which lensmap shares.
void WriteSwitchUsage();
