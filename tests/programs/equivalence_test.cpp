// lensmith and another build of it (lenstest, lensmith.wasm or a Windows program through the
// script that runs it), named on the command line, run on large generated demos under many
// switch combinations, and on names the system refuses: their console bytes, CAM bytes and
// exit status must be identical. With --map the two are builds of lensmap (lensmap and
// lensmap.wasm), and their SVG pictures and pages must be identical too.
#include "demo_generator.h"
#include "child_program.h"
#include "program_texts.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>

namespace {

std::string Lensmith;
std::string Other; // the build compared with lensmith
bool MapPrograms = false; // both are lensmap
std::string OtherSystem = "posix"; // what the other is built for: posix, wasi or windows

// Name is the cache key in DemoFor and the start of the test name in CaseName, so it must be
// unique and hold only letters, digits or underscores.
struct NamedPlan {
    const char* Name;
    DemoPlan Plan;
};

// Demos that seek out the boundaries, with a dozen other entities: big enough to reach every
// kind of CAM line many times, small enough for many runs.
constexpr DemoPlan Plan(std::uint64_t seed, std::uint64_t blocks, long areas,
                        DemoFault fault = DemoFault::None)
{
    return {.Seed = seed, .Blocks = blocks, .Areas = areas, .Fault = fault, .Boundaries = true,
            .Others = 12};
}

// The GeneratedDemo tests pick plans by index: 2 must stay free of faults, and 3 to 6 must keep
// their faults in this order. Add new plans at the end.
const NamedPlan Plans[] = {
    {"Small", Plan(1, 2000, 25)},
    {"Crowded", Plan(2, 6000, 200)},
    {"Wide", Plan(3, 4000, 60)},
    {"BadCoordinate", Plan(4, 3000, 60, DemoFault::BadCoordinate)},
    {"EndsInsideRecord", Plan(5, 3000, 60, DemoFault::EndsInsideRecord)},
    {"CoordinateTooLarge", Plan(6, 3000, 60, DemoFault::CoordinateTooLarge)},
    {"UnknownAreaInstruction", Plan(7, 3000, 60, DemoFault::UnknownAreaInstruction)},
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would show the raw
// bytes of the struct.
void PrintTo(const NamedPlan& plan, std::ostream* out)
{
    *out << plan.Name;
}

using Switches = std::vector<std::string>;

// Each set is combined with each plan: 11 sets and 7 plans make 77 cases, with two program runs
// apiece. Two sets must not become the same text in CaseName, which turns both "/" and "-" into
// "_".
const Switches SwitchSets[] = {
    {},
    {"/P"},
    {"/T"},
    {"/T", "/V", "/L0.5"},
    {"/C", "/E2"},
    {"/C", "/E2", "/T", "/P"},
    {"/T", "/P", "/V", "/L2.5"},
    {"-t", "-l0.25", "/e2", "/v"},
    {"/C", "/T", "/L1.75", "/P"},
    {"/T", "/L0.3"},
    {"/T", "/V", "/L0.1", "/E2"},
};

const GeneratedDemo& DemoFor(const NamedPlan& plan)
{
    // Each demo is generated once, on first use, and kept until the process ends. A std::map never
    // moves its elements, so references handed out earlier stay valid when others are added.
    static std::map<std::string, GeneratedDemo> made;
    auto found = made.find(plan.Name);
    if (found == made.end())
        found = made.emplace(plan.Name, GenerateDemo(plan.Plan)).first;
    return found->second;
}

struct Outcome {
    ChildEnd Run;
    std::string Cam; // lensmap's picture, with --map
};

Outcome RunOn(const std::string& program, const GeneratedDemo& demo, const Switches& switches,
              const std::string& output = "out.cam")
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", demo.LsFile);
    WriteFile(scratch / "level.zdf", demo.AreaFile);
    Switches arguments{"demo.ls", output, "level.zdf"};
    if (MapPrograms)
        arguments = {"demo.ls", "level.zdf", output};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    ChildEnd run = RunChild({.Program = program, .Arguments = arguments, .Directory = scratch.Path});
    return Outcome{run, ReadFile(scratch / output).value_or(MissingFile)};
}

void ExpectSameRun(const Outcome& host, const Outcome& other, const std::string& what)
{
    EXPECT_EQ(host.Run.Status, other.Run.Status) << what;
    EXPECT_EQ(host.Run.Output, other.Run.Output) << what;
    // The CAM files run to megabytes: compare them whole, but report only where they part.
    EXPECT_EQ(host.Cam.size(), other.Cam.size()) << what;
    auto [left, right] = std::mismatch(host.Cam.begin(), host.Cam.end(), other.Cam.begin(),
                                       other.Cam.end());
    EXPECT_TRUE(left == host.Cam.end() && right == other.Cam.end())
        << "the " << what << " files differ from byte " << (left - host.Cam.begin())
        << ": the first program has \""
        << std::string(left, std::min(left + 60, host.Cam.end())) << "\", the other \""
        << std::string(right, std::min(right + 60, other.Cam.end())) << "\"";
}

std::size_t Count(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    // The search goes on one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

std::string LastLine(const std::string& console)
{
    // Cuts the final CR LF, then takes what follows the one before it: "a\r\nb\r\n" becomes
    // "a\r\nb" and gives "b". The console has to end in CR LF for this to be its last line.
    std::string text = console.substr(0, console.rfind("\r\n"));
    std::size_t start = text.rfind("\r\n");
    return start == std::string::npos ? text : text.substr(start + 2);
}

class Equivalence : public testing::TestWithParam<std::tuple<NamedPlan, Switches>> {};

TEST_P(Equivalence, BothProgramsGiveTheSameBytes)
{
    const auto& [plan, switches] = GetParam();
    const GeneratedDemo& demo = DemoFor(plan);
    if (!MapPrograms) {
        ExpectSameRun(RunOn(Lensmith, demo, switches), RunOn(Other, demo, switches), "CAM");
        return;
    }
    for (const std::string output : {"map.svg", "film.html", "out.cam.lensrun"})
        ExpectSameRun(RunOn(Lensmith, demo, switches, output), RunOn(Other, demo, switches, output),
                      output);
}

std::string CaseName(const testing::TestParamInfo<Equivalence::ParamType>& info)
{
    // GoogleTest needs unique names of letters, digits and underscores: plan Small with /T /V
    // /L0.5 becomes Small__T__V__L0_5.
    std::string name = std::get<0>(info.param).Name;
    const Switches& switches = std::get<1>(info.param);
    if (switches.empty())
        name += "_NoSwitches";
    for (const std::string& word : switches) {
        name += "_";
        for (char c : word)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(GeneratedDemos, Equivalence,
                         testing::Combine(testing::ValuesIn(Plans), testing::ValuesIn(SwitchSets)),
                         CaseName);

// Equal bytes prove little if the demos never cut, track or fail: the generated demos must
// reach every kind of CAM line, and each planted fault must end the run as planned.
TEST(GeneratedDemo, ReachesEveryKindOfCamLine)
{
    if (MapPrograms)
        GTEST_SKIP() << "the demos are tried on lensmith's builds";
    const GeneratedDemo& demo = DemoFor(Plans[2]);
    Outcome plain = RunOn(Lensmith, demo, {});
    ASSERT_EQ(plain.Run.Status, 0);
    EXPECT_GT(Count(plain.Cam, " stay "), 50u);
    EXPECT_GT(Count(plain.Cam, " view e1\r\n"), 10u);
    EXPECT_GT(Count(plain.Cam, " eyes\r\n"), 20u);
    EXPECT_GT(Count(plain.Cam, " view "), Count(plain.Cam, " view e"));

    Outcome priorities = RunOn(Lensmith, demo, {"/P"});
    EXPECT_NE(priorities.Cam, plain.Cam);

    Outcome tracking = RunOn(Lensmith, demo, {"/T"});
    Outcome outside = RunOn(Lensmith, demo, {"/T", "/V"});
    for (const Outcome* run : {&tracking, &outside}) {
        std::size_t projectileLines = 0;
        for (long entity = FirstProjectileEntity;
             entity < FirstProjectileEntity + ProjectileEntities; ++entity)
            projectileLines += Count(run->Cam, " view e" + std::to_string(entity) + "\r\n");
        EXPECT_GT(projectileLines, 10u);
    }
    EXPECT_NE(tracking.Cam, outside.Cam);
}

TEST(GeneratedDemo, EndsAtEachPlantedFault)
{
    struct Expected {
        const NamedPlan& Plan;
        int Status;
        std::string LastLineStart;
    };
    const Expected faults[] = {
        {Plans[3], 1, "Error: Number expected - 12,5"},
        {Plans[4], 1, "Error: Unexpected end of LS file"},
        {Plans[5], 205, "Runtime error 205 at "},
        {Plans[6], 1, "Error: Unknown instruction Xylophone at line "},
    };
    if (MapPrograms)
        GTEST_SKIP() << "the demos are tried on lensmith's builds";
    for (const Expected& fault : faults) {
        Outcome run = RunOn(Lensmith, DemoFor(fault.Plan), {});
        EXPECT_EQ(run.Run.Status, fault.Status) << fault.Plan.Name;
        EXPECT_EQ(LastLine(run.Run.Output).rfind(fault.LastLineStart, 0), 0u)
            << fault.Plan.Name << ": " << LastLine(run.Run.Output);
    }
}

// Names the system refuses, where a run ends with the system's own error number: a build
// for another system than Linux must turn its numbers into those lensmith gives.
struct RefusedNames {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Links = {}; // symbolic links, name to target
    std::string Socket = ""; // a socket made at this name, when given
    std::string LsFile = "demo.ls";
    std::string CamFile = "out.cam";
    std::string AreaFile = "level.zdf";
};

void PrintTo(const RefusedNames& c, std::ostream* out)
{
    *out << c.Name;
}

std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Linux takes a name part of up to 255 bytes and a whole name of up to 4095.
const RefusedNames RefusedNameCases[] = {
    {.Name = "CamIsLinkToItself", .Links = {{"out.cam", "out.cam"}}},
    {.Name = "CamDirectoryIsLinkLoop", .Links = {{"a", "b"}, {"b", "a"}}, .CamFile = "a/out.cam"},
    {.Name = "CamLinkLeadsIntoLoop", .Links = {{"loop", "loop"}, {"out.cam", "loop/x.cam"}}},
    {.Name = "LsFileIsLinkLoop", .Links = {{"demo.ls", "demo.ls"}}},
    {.Name = "AreaFileIsLinkLoop", .Links = {{"level.zdf", "level.zdf"}}},
    {.Name = "CamNamePartOf255Bytes", .CamFile = std::string(255, 'n')},
    {.Name = "CamNamePartTooLong", .CamFile = std::string(256, 'n')},
    {.Name = "CamDirectoryPartTooLong", .CamFile = std::string(256, 'd') + "/out.cam"},
    {.Name = "LsNamePartTooLong", .LsFile = std::string(256, 'l')},
    {.Name = "CamNameOf4095Bytes", .CamFile = Repeated("./", 2044) + "out.ca"},
    {.Name = "CamNameTooLong", .CamFile = Repeated("./", 2045) + "out.ca"},
    {.Name = "AreaNameTooLong", .AreaFile = Repeated("./", 2044) + "level.zdf"},
    {.Name = "CamIsSocket", .Socket = "out.cam"},
};

void MakeSocket(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path) << "a socket name too long: " << path;
    path.copy(address.sun_path, path.size());
    int handle = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(handle, 0);
    int bound = bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(handle);
    ASSERT_EQ(bound, 0) << "cannot make a socket at " << path;
}

ChildEnd RunRefused(const std::string& program, const RefusedNames& c)
{
    ScratchDir scratch;
    const GeneratedDemo& demo = DemoFor(Plans[0]);
    WriteFile(scratch / "demo.ls", demo.LsFile);
    WriteFile(scratch / "level.zdf", demo.AreaFile);
    for (const auto& [name, target] : c.Links) {
        std::filesystem::remove(scratch / name);
        std::filesystem::create_symlink(target, scratch / name);
    }
    if (!c.Socket.empty())
        MakeSocket(scratch / c.Socket);
    // lensmap takes its picture's name last; the name the system refuses is the same.
    std::vector<std::string> arguments = MapPrograms
                                             ? std::vector<std::string>{c.LsFile, c.AreaFile, c.CamFile}
                                             : std::vector<std::string>{c.LsFile, c.CamFile, c.AreaFile};
    return RunChild({.Program = program, .Arguments = arguments, .Directory = scratch.Path});
}

class RefusedName : public testing::TestWithParam<RefusedNames> {};

TEST_P(RefusedName, BothProgramsEndAlike)
{
    if (OtherSystem == "windows")
        GTEST_SKIP() << "the Windows programs give the codes of Windows";
    ChildEnd host = RunRefused(Lensmith, GetParam());
    ChildEnd other = RunRefused(Other, GetParam());
    EXPECT_EQ(host.Status, other.Status);
    EXPECT_EQ(host.Output, other.Output);
}

INSTANTIATE_TEST_SUITE_P(SystemErrors, RefusedName, testing::ValuesIn(RefusedNameCases),
                         [](const testing::TestParamInfo<RefusedNames>& info) {
                             return std::string(info.param.Name);
                         });

// The cases must reach the failures they are named for, or equal results prove nothing.
TEST(RefusedNames, ReachTheSystemsErrors)
{
    const std::map<std::string, int> expected = {
        {"CamIsLinkToItself", 40},    {"CamDirectoryIsLinkLoop", 40},
        {"CamLinkLeadsIntoLoop", 40}, {"LsFileIsLinkLoop", 2},
        {"AreaFileIsLinkLoop", 2},    {"CamNamePartOf255Bytes", 0},
        {"CamNamePartTooLong", 36},   {"CamDirectoryPartTooLong", 36},
        {"LsNamePartTooLong", 2},     {"CamNameOf4095Bytes", 0},
        {"CamNameTooLong", 36},       {"AreaNameTooLong", 2},
        {"CamIsSocket", 6},
    };
    for (const RefusedNames& c : RefusedNameCases)
        EXPECT_EQ(RunRefused(Lensmith, c).Status, expected.at(c.Name)) << c.Name;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--map") {
        MapPrograms = true;
        ++argv;
        --argc;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s [gtest options] [--map] LENSMITH OTHER [posix|wasi|windows]\n",
                     argv[0]);
        return 2;
    }
    if (argc == 4)
        OtherSystem = argv[3];
    if (OtherSystem != "posix" && OtherSystem != "wasi" && OtherSystem != "windows") {
        std::fprintf(stderr, "%s: the system is posix, wasi or windows, not %s\n", argv[0],
                     OtherSystem.c_str());
        return 2;
    }
    // The programs run in scratch directories: their names must not depend on this one.
    Lensmith = std::filesystem::absolute(argv[1]).string();
    Other = std::filesystem::absolute(argv[2]).string();
    return RUN_ALL_TESTS();
}
