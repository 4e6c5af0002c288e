// lensmith-demogen: writes a generated LS file of any size and its area file, the same bytes
// for the same seed and options, for tests and benchmarks (the generator is described in
// tests/support/demo_generator.h). It writes over an existing file only when told to.
#include "demo_generator.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

struct Options {
    DemoPlan Plan;
    std::string LsName;
    std::string AreaName;
    bool Force = false;
};

// A byte count with an optional K, M or G (powers of 1024).
bool ReadSize(const char* text, std::uint64_t& size)
{
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text)
        return false;
    std::uint64_t unit = 1;
    if (*end == 'K' || *end == 'k')
        unit = 1ull << 10;
    else if (*end == 'M' || *end == 'm')
        unit = 1ull << 20;
    else if (*end == 'G' || *end == 'g')
        unit = 1ull << 30;
    if (unit != 1)
        ++end;
    if (*end != '\0')
        return false;
    size = value * unit;
    return true;
}

bool ReadFault(std::string_view name, DemoFault& fault)
{
    const std::pair<std::string_view, DemoFault> names[] = {
        {"none", DemoFault::None},
        {"bad-coordinate", DemoFault::BadCoordinate},
        {"ends-inside-record", DemoFault::EndsInsideRecord},
        {"coordinate-too-large", DemoFault::CoordinateTooLarge},
        {"unknown-area-instruction", DemoFault::UnknownAreaInstruction},
    };
    for (const auto& [text, value] : names)
        if (name == text) {
            fault = value;
            return true;
        }
    return false;
}

// Asked for with --help, the options go to standard output and the run ends well; after a
// mistake they go to the error stream.
[[noreturn]] void Usage(bool asked = false)
{
    std::fprintf(asked ? stdout : stderr,
                 "usage: lensmith-demogen --ls FILE --zdf FILE [--force]\n"
                 "                        [--seed N] [--size BYTES[K|M|G] | --blocks N]\n"
                 "                        [--areas N] [--others N] [--boundaries]\n"
                 "                        [--fault bad-coordinate|ends-inside-record|\n"
                 "                                 coordinate-too-large|unknown-area-instruction]\n"
                 "Writes a demo to the LS file of --ls and its areas to the area file of --zdf.\n"
                 "An existing file is kept (the run fails) unless --force is given; devices\n"
                 "such as /dev/null are written as usual.\n"
                 "--size stops at the first block end at or past BYTES; default 1000 blocks.\n"
                 "--boundaries seeks out the inputs where rounding and rare forms decide.\n");
    std::exit(asked ? 0 : 2);
}

Options ReadOptions(int count, char** arguments)
{
    Options options;
    DemoPlan& plan = options.Plan;
    for (int at = 1; at < count; ++at) {
        std::string_view name = arguments[at];
        if (name == "--help")
            Usage(true);
        if (name == "--boundaries") {
            plan.Boundaries = true;
            continue;
        }
        if (name == "--force") {
            options.Force = true;
            continue;
        }
        if (at + 1 >= count)
            Usage();
        const char* value = arguments[++at];
        std::uint64_t number = 0;
        if (name == "--ls")
            options.LsName = value;
        else if (name == "--zdf")
            options.AreaName = value;
        else if (name == "--fault") {
            if (!ReadFault(value, plan.Fault))
                Usage();
        } else if (!ReadSize(value, number))
            Usage();
        else if (name == "--seed")
            plan.Seed = number;
        else if (name == "--size")
            plan.TargetBytes = number;
        else if (name == "--blocks")
            plan.Blocks = number;
        else if (name == "--areas" && number > 0)
            plan.Areas = static_cast<long>(number);
        else if (name == "--others" && number >= 1 && number <= 1000)
            plan.Others = static_cast<int>(number);
        else
            Usage();
    }
    if (options.LsName.empty() || options.AreaName.empty())
        Usage();
    return options;
}

bool IsRegularFile(const std::string& name)
{
    struct stat status;
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

[[noreturn]] void RefuseExisting(const std::string& name)
{
    std::fprintf(stderr, "lensmith-demogen: %s exists; give --force to write over it\n",
                 name.c_str());
    std::exit(1);
}

// Without force, a regular file that is there already stays as it is: "x" opens only a new
// one, and a device or pipe is opened as it is.
std::FILE* OpenOutput(const std::string& name, bool force)
{
    errno = 0;
    std::FILE* file = std::fopen(name.c_str(), force ? "wb" : "wbx");
    if (file == nullptr && errno == EEXIST) {
        if (IsRegularFile(name))
            RefuseExisting(name);
        file = std::fopen(name.c_str(), "wb");
    }
    if (file == nullptr) {
        std::fprintf(stderr, "lensmith-demogen: cannot create %s\n", name.c_str());
        std::exit(1);
    }
    return file;
}

} // namespace

int main(int count, char** arguments)
{
    Options options = ReadOptions(count, arguments);
    // Both names are tested before either file is made, so that a refusal makes none.
    for (const std::string* name : {&options.AreaName, &options.LsName})
        if (!options.Force && IsRegularFile(*name))
            RefuseExisting(*name);
    std::FILE* areas = OpenOutput(options.AreaName, options.Force);
    std::FILE* ls = OpenOutput(options.LsName, options.Force);
    bool written = WriteDemo(options.Plan, areas, ls);
    long areaBytes = std::ftell(areas);
    long lsBytes = std::ftell(ls);
    bool closed = std::fclose(areas) == 0;
    closed = std::fclose(ls) == 0 && closed;
    if (!written || !closed) {
        std::fprintf(stderr, "lensmith-demogen: cannot write %s and %s\n",
                     options.AreaName.c_str(), options.LsName.c_str());
        return 1;
    }
    std::printf("lensmith-demogen: wrote %s (%ld bytes) and %s (%ld bytes)\n",
                options.LsName.c_str(), lsBytes, options.AreaName.c_str(), areaBytes);
    return 0;
}
