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

// The name a symbolic link leads to, through every link of a chain (at most 40, as the
// system follows them); the name itself when it is no link. readLink(name, target) is the
// layer's own reading of one link, false where name is none. A file made under a link that
// leads nowhere is made there.
template <typename ReadLinkOf>
std::string LinkTarget(std::string name, ReadLinkOf readLink)
{
    for (int links = 0; links < 40; ++links) {
        std::string target;
        if (!readLink(name, target) || target.empty())
            break;
        name = target[0] == '/' ? target : DirectoryOf(name) + "/" + target;
    }
    return name;
}
