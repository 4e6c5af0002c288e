// The banner every run begins with, and the usage text for too few arguments.
#pragma once

void WriteBanner();
void WriteUsage();

// The usage text's lines for the switches, which lensmap shares.
void WriteSwitchUsage();
