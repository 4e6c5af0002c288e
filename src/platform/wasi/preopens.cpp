// The preopened directories, asked of the host once, and the names resolved against them.
#include "platform/wasi/preopens.h"

#include <wasi/api.h>

#include <vector>

namespace {

struct Preopen {
    std::uint32_t Directory;
    std::string Name; // as the host gave it, without a trailing slash ("/" stays "/")
};

// The host numbers its preopens from 3 on, without gaps; the first number that is no
// preopen ends the list.
std::vector<Preopen> ReadPreopens()
{
    std::vector<Preopen> found;
    for (std::uint32_t fd = 3;; ++fd) {
        __wasi_prestat_t prestat {};
        if (__wasi_fd_prestat_get(fd, &prestat) != __WASI_ERRNO_SUCCESS ||
            prestat.pr_type != __WASI_PREOPENTYPE_DIR)
            break;
        std::string name(prestat.u.dir.pr_name_len, '\0');
        if (__wasi_fd_prestat_dir_name(fd, reinterpret_cast<std::uint8_t*>(name.data()),
                                       name.size()) != __WASI_ERRNO_SUCCESS)
            break;
        // Some hosts count a closing NUL in the name's length.
        while (!name.empty() && name.back() == '\0')
            name.pop_back();
        while (name.size() > 1 && name.back() == '/')
            name.pop_back();
        found.push_back({fd, name});
    }
    return found;
}

const std::vector<Preopen>& Preopens()
{
    static const std::vector<Preopen> preopens = ReadPreopens();
    return preopens;
}

bool IsWorkingDirectory(const std::string& name)
{
    return name == "." || name == "./" || name.empty();
}

// Whether the preopen's name begins the absolute path, up to a slash or its end.
bool Holds(const std::string& directory, const std::string& path)
{
    if (directory == "/")
        return true;
    return path.compare(0, directory.size(), directory) == 0 &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

} // namespace

WasiPath ResolveName(const std::string& name)
{
    WasiPath resolved;
    bool absolute = !name.empty() && name[0] == '/';
    std::size_t longest = 0;
    for (const Preopen& preopen : Preopens()) {
        if (!absolute) {
            if (IsWorkingDirectory(preopen.Name))
                return {preopen.Directory, name, true};
            continue;
        }
        if (preopen.Name[0] == '/' && Holds(preopen.Name, name) &&
            (!resolved.Reachable || preopen.Name.size() > longest)) {
            std::size_t skip = preopen.Name == "/" ? 1 : preopen.Name.size();
            std::string inside = name.substr(skip);
            while (!inside.empty() && inside[0] == '/')
                inside.erase(0, 1);
            resolved = {preopen.Directory, inside.empty() ? "." : inside, true};
            longest = preopen.Name.size();
        }
    }
    return resolved;
}
