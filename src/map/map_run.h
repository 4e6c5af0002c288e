// The lensmap run: the same inputs and switches as lensmith, one SVG picture out.
#pragma once

#include <span>
#include <string>

// arguments are the command line without the program's name: the LS file, the area file,
// the SVG file, then lensmith's switches. Answers the exit status.
int RunLensmap(std::span<const std::string> arguments);
