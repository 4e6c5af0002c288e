// Names under WASI: the module reaches only the directories its host opened for it (the
// preopens), and every name is opened relative to one of them.
#pragma once

#include <cstdint>
#include <string>

// A name as WASI takes it: the preopened directory it lies in and the path inside it.
struct WasiPath {
    std::uint32_t Directory = 0;
    std::string Path;
    bool Reachable = false; // false: no preopened directory holds the name
};

// A relative name lies in the directory the host gave as "." (the working directory); an
// absolute one in the preopened directory with the longest name that begins its path.
WasiPath ResolveName(const std::string& name);
