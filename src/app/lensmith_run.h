// lensmith's whole run as one call: the command line in, the exit status out.
#pragma once

#include <span>
#include <string>

// arguments are the command line without the program's name.
int RunLensmith(std::span<const std::string> arguments);
