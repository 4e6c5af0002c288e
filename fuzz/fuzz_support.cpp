// The fuzz targets' shared helpers: findings, memfd files, input files and parts.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// The text is cut to its first 600 bytes when printed, while the size in front counts all of them.
void FuzzCheck(bool holds, const char* what, std::string_view detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what);
    std::fprintf(stderr, "  text (%zu bytes): \"", detail.size());
    // Reading each byte as unsigned keeps values from 128 up positive, so they print as two hex
    // digits. Quotes and backslashes are escaped too, which leaves the printed text unambiguous.
    for (unsigned char c : detail.substr(0, 600)) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", c);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

PlatformFile MemoryFile(std::string_view bytes)
{
    int handle = memfd_create("lensmith-fuzz", MFD_CLOEXEC);
    FuzzCheck(handle >= 0, "memfd_create failed", "");
    std::size_t done = 0;
    // A write may take fewer bytes than asked, so each round goes on from done. Empty bytes skip
    // the loop.
    while (done < bytes.size()) {
        ssize_t count = write(handle, bytes.data() + done, bytes.size() - done);
        FuzzCheck(count > 0, "cannot fill a memory file", "");
        done += static_cast<std::size_t>(count);
    }
    // The writes left the position at the end, where a reader would find nothing.
    lseek(handle, 0, SEEK_SET);
    return PlatformFile{handle};
}

std::string FileContent(const PlatformFile& file)
{
    std::string content;
    char buffer[65536];
    ssize_t count;
    off_t offset = 0;
    // pread keeps its own offset, so the handle's position stays where it was.
    while ((count = pread(file.Handle, buffer, sizeof buffer, offset)) > 0) {
        content.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
    return content;
}

void PutFile(const std::string& name, std::string_view bytes)
{
    int handle = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FuzzCheck(handle >= 0, "cannot write an input file", name);
    FuzzCheck(write(handle, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
              "cannot write an input file", name);
    close(handle);
}

std::string_view NextPart(std::string_view& rest)
{
    std::size_t marker = rest.find("@@@");
    std::string_view part = rest.substr(0, marker);
    // Without a marker the part is everything and rest must be emptied here, since npos + 3 would
    // wrap to 2. "a@@@b" gives "a" and leaves "b".
    rest = marker == std::string_view::npos ? std::string_view() : rest.substr(marker + 3);
    return part;
}
