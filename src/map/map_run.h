// The lensmap run: the same inputs and switches as lensmith; out, the SVG picture, or for a
// name ending in .html or .htm the page (the studio for one ending in studio.html).
#pragma once

#include "map/model/picture_out.h"
#include "run/program_texts.h"

#include <functional>

#include <span>
#include <string>

// arguments are the command line without the program's name: the LS file, the area file,
// the picture, then lensmith's switches. Answers the exit status.
int RunLensmap(std::span<const std::string> arguments);

// The same for the program, whose process ends with the run: its records are left for the
// system to take back, which it does at once, where releasing them one by one (the cameras of
// a million areas take a tenth of a second) would hold up the end of a stopped run.
int RunLensmapProgram(std::span<const std::string> arguments);

// Writes a picture as draw makes it: a write or close that fails takes it back (removed when
// the run made it, else emptied) and ends the run.
void WritePictureFile(const ProgramTexts& texts, const std::string& name,
                      const std::function<void(PictureOut&)>& draw);

// The switches as typed, "none" without any.
std::string SwitchText(std::span<const std::string> arguments);
