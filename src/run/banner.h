// The banner every run begins with, and the usage text for too few arguments, for the
// program the texts describe.
#pragma once

#include "run/program_texts.h"

// lensmith's texts; lensmap's run for the studio gives lensmith's console with them.
extern const ProgramTexts LensmithTexts;

void WriteBanner(const ProgramTexts& texts);
void WriteUsage(const ProgramTexts& texts);
