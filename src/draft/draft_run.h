// lensdraft's run: LS files in, a drafted area file out, written only when every demo has
// been read and never over an existing file without --force.
#pragma once

#include <span>
#include <string>

int RunLensdraft(std::span<const std::string> arguments);
