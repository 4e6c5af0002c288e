// lensmith-demogen: writes a generated LS file of any size and its area file, the same bytes
// for the same seed and options, for tests and benchmarks (the generator is described in
// tests/support/demo_generator.h). It writes over an existing file only when told to.
#include "demo_generator.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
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
    // No digits were read, as with "K" or an empty text. size keeps its value whenever false is
    // returned.
    if (end == text)
        return false;
    std::uint64_t unit = 1;
    if (*end == 'K' || *end == 'k')
        unit = 1ull << 10;
    else if (*end == 'M' || *end == 'm')
        unit = 1ull << 20;
    else if (*end == 'G' || *end == 'g')
        unit = 1ull << 30;
    // Steps over the unit letter, so the check below sees what follows it: "64K" gives 65536,
    // "64KB" is refused.
    if (unit != 1)
        ++end;
    if (*end != '\0')
        return false;
    size = value * unit;
    return true;
}

// Only exact names match; for an unknown one fault stays as it was.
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

// A bad option is named with what it takes, above the usage text.
[[noreturn]] void BadOption(std::string_view name, const char* what)
{
    std::fprintf(stderr, "lensmith-demogen: %.*s %s\n", static_cast<int>(name.size()),
                 name.data(), what);
    Usage();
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
        const std::string_view known[] = {"--ls", "--zdf", "--fault", "--seed", "--size",
                                          "--blocks", "--areas", "--others"};
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            BadOption(name, "is no option");
        if (at + 1 >= count)
            BadOption(name, "needs a value");
        const char* value = arguments[++at];
        std::uint64_t number = 0;
        if (name == "--ls")
            options.LsName = value;
        else if (name == "--zdf")
            options.AreaName = value;
        else if (name == "--fault") {
            if (!ReadFault(value, plan.Fault))
                BadOption(name, "takes none, bad-coordinate, ends-inside-record, "
                                "coordinate-too-large or unknown-area-instruction");
        } else if (!ReadSize(value, number))
            BadOption(name, "takes a whole number (a size may end in K, M or G)");
        else if (name == "--seed")
            plan.Seed = number;
        else if (name == "--size")
            plan.TargetBytes = number;
        else if (name == "--blocks")
            plan.Blocks = number;
        else if (name == "--areas") {
            if (number < 1 || number > 1000000000)
                BadOption(name, "takes a number from 1 to 1000000000");
            plan.Areas = static_cast<long>(number);
        } else if (number < 1 || number > 1000) {
            BadOption(name, "takes a number from 1 to 1000");
        } else {
            plan.Others = static_cast<int>(number);
        }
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

void ReportExisting(const std::string& name)
{
    std::fprintf(stderr, "lensmith-demogen: %s exists; give --force to write over it\n",
                 name.c_str());
}

// An output and whether it is a regular file, which a failure removes; a device or a pipe
// keeps what it took.
struct OutputFile {
    std::FILE* File = nullptr;
    bool Regular = false;
};

void RemoveOutputs(const Options& options, OutputFile& areas, OutputFile& ls)
{
    for (auto [output, name] : {std::pair{&areas, &options.AreaName}, std::pair{&ls, &options.LsName}}) {
        if (output->File != nullptr)
            std::fclose(output->File);
        output->File = nullptr;
        if (output->Regular)
            std::remove(name->c_str());
    }
}

// Without force, a regular file that is there already stays as it is: "x" opens only a new
// one, and a device or pipe is opened as it is.
bool OpenOutput(const std::string& name, bool force, OutputFile& output)
{
    errno = 0;
    output.File = std::fopen(name.c_str(), force ? "wb" : "wbx");
    if (output.File == nullptr && errno == EEXIST) {
        if (IsRegularFile(name)) {
            ReportExisting(name);
            return false;
        }
        output.File = std::fopen(name.c_str(), "wb");
    }
    if (output.File == nullptr) {
        std::fprintf(stderr, "lensmith-demogen: cannot create %s\n", name.c_str());
        return false;
    }
    output.Regular = IsRegularFile(name);
    return true;
}

} // namespace

int main(int count, char** arguments)
{
    Options options = ReadOptions(count, arguments);
    // Both names are tested before either file is made, so that a refusal makes none.
    for (const std::string* name : {&options.AreaName, &options.LsName})
        if (!options.Force && IsRegularFile(*name)) {
            ReportExisting(*name);
            return 1;
        }
    // A run that fails leaves no file: a half-written demo would pass for a whole one.
    OutputFile areas, ls;
    if (!OpenOutput(options.AreaName, options.Force, areas) ||
        !OpenOutput(options.LsName, options.Force, ls)) {
        RemoveOutputs(options, areas, ls);
        return 1;
    }
    bool written = WriteDemo(options.Plan, areas.File, ls.File);
    long areaBytes = std::ftell(areas.File);
    long lsBytes = std::ftell(ls.File);
    bool closed = std::fclose(areas.File) == 0;
    closed = std::fclose(ls.File) == 0 && closed;
    areas.File = ls.File = nullptr;
    if (!written || !closed) {
        std::fprintf(stderr, "lensmith-demogen: cannot write %s and %s\n",
                     options.AreaName.c_str(), options.LsName.c_str());
        RemoveOutputs(options, areas, ls);
        return 1;
    }
    std::printf("lensmith-demogen: wrote %s (%ld bytes) and %s (%ld bytes)\n",
                options.LsName.c_str(), lsBytes, options.AreaName.c_str(), areaBytes);
    return 0;
}
