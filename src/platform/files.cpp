// The operations of platform/files.h that are made of the others, the same on every system.
#include "platform/files.h"

int CreateEmpty(const std::string& name, PlatformFile& file)
{
    int code = OpenOutput(name, file);
    if (code == 0 && (code = EmptyOutput(file)) != 0)
        DropFile(file);
    return code;
}
