// Writes the blank studio, lensmith-studio.html, that the packages carry: the studio with no
// run in it, into which the user opens the LS file and the area file.
//   write_blank_studio FILE
#include "map/page/studio_writer.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: write_blank_studio FILE\n", stderr);
        return 2;
    }
    std::string page = DrawBlankStudio();
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(page.data(), static_cast<std::streamsize>(page.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "write_blank_studio: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
