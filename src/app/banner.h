// The banner every run begins with, and the usage text for too few arguments.
#pragma once

void WriteBanner();
void WriteUsage();
