// The banner every run begins with, and the usage text for too few arguments, for the
// program the texts describe.
#pragma once

#include "run/program_texts.h"

void WriteBanner(const ProgramTexts& texts);
void WriteUsage(const ProgramTexts& texts);
