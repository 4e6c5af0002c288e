// The parts of a file name written with '/', as the POSIX, WASI and in-memory layers take
// their names.
#pragma once

#include <string>

// The directory a name lives in, as a path that names it: "." for a name without a
// directory, "/" for one in the root.
inline std::string DirectoryOf(const std::string& name)
{
    std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return name.substr(0, slash);
}
