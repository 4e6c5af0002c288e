// The lensmap run: the same inputs and switches as lensmith; out, the SVG picture, or for a
// name ending in .html or .htm the page (the studio for one ending in studio.html).
#pragma once

#include <span>
#include <string>

// arguments are the command line without the program's name: the LS file, the area file,
// the picture, then lensmith's switches. Answers the exit status.
int RunLensmap(std::span<const std::string> arguments);
