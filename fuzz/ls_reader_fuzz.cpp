// Fuzz target for the LS block reader. The first byte chooses the size of the line reader's
// buffer (1 to 4096 bytes), the second the switches, the rest is the LS file, read against a
// fixed level. The reader must end normally, through FailWith with one of its messages, or
// with code 205; the CAM file must be its header and well-formed timed lines; and the buffer
// size must change nothing.
#include "areas/area_reader.h"
#include "base/failure.h"
#include "fuzz_support.h"
#include "lensmith_version.h"
#include "platform/console.h"
#include "run/block_loop.h"
#include "run/run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The switches' console lines go to a file in memory, emptied at each input.
PlatformFile& Console()
{
    // The first call also redirects the console, and it stays redirected for the rest of the
    // process.
    static PlatformFile console = [] {
        PlatformFile file = MemoryFile("");
        RedirectConsole(file.Handle);
        return file;
    }();
    return console;
}

// Reads the level once and hands the same list to every reading; ReadWith therefore must not
// release its records.
const AreaList& Level()
{
    static AreaList level = [] {
        LineReader reader;
        StartLineReader(reader,
                        MemoryFile("P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n"
                                   "C (256,200,0) (600,300,96)\r\nP (800,260,120)\r\n"
                                   "O (900,260,40) 150\r\nP (1e30,0,0) V (0,1e30,0)\r\n"
                                   "O (0,0,0) 1e37\r\n"),
                        "reading area file level.zdf", 4096);
        AreaList list;
        ReadAreaFile(reader, list);
        DropFile(reader.File);
        return list;
    }();
    return level;
}

// The low four bits each add one flag, bits 4 and 5 pick the /E switch and bits 6 and 7 the /L
// switch. For example 0x95 gives /C, /P, /E2 and /L2.5. A choice of 0 passes an empty argument
// instead of leaving it out.
RunSettings SettingsFrom(std::uint8_t bits)
{
    std::vector<std::string> arguments = {"demo.ls", "out.cam", "level.zdf"};
    const char* flags[] = {"/C", "/T", "/P", "/V"};
    for (int bit = 0; bit < 4; ++bit)
        if (bits & (1 << bit))
            arguments.push_back(flags[bit]);
    const char* entities[] = {"", "/E2", "/E7", "/E301"};
    const char* times[] = {"", "/L0.5", "/L2.5", "/L1e30"};
    arguments.push_back(entities[bits >> 4 & 3]);
    arguments.push_back(times[bits >> 6 & 3]);
    RunSettings settings;
    ReadRunSettings(settings, arguments);
    return settings;
}

bool IsDigits(std::string_view text)
{
    // Without this an empty run of digits would pass, and IsFixed would accept ".50000".
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Digits, a point and exactly decimals digits, with an optional minus.
bool IsFixed(std::string_view text, std::size_t decimals)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point - 1 != decimals)
        return false;
    // The minus is already gone, so point counts the digits before the point: "0.50000" passes
    // with one digit, "00.50000" fails for its needless leading zero.
    return IsDigits(text.substr(0, point)) && IsDigits(text.substr(point + 1)) &&
           (point == 1 || text[0] != '0');
}

bool IsPoint(std::string_view text)
{
    // The third number takes everything after the second blank, so a fourth field or a trailing
    // blank fails in IsFixed.
    std::size_t first = text.find(' '), second = text.find(' ', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos)
        return false;
    return IsFixed(text.substr(0, first), 5) &&
           IsFixed(text.substr(first + 1, second - first - 1), 5) &&
           IsFixed(text.substr(second + 1), 5);
}

bool IsTimedLine(std::string_view line, const RunSettings& settings)
{
    std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return false;
    // rest keeps its leading blank, which the prefixes below include.
    std::string_view time = line.substr(0, blank), rest = line.substr(blank);
    if (time != "0" && !IsFixed(time, 8))
        return false;
    // " stay " and " view " are both six characters long, so one offset serves both. " view e" is
    // kept out because an entity number follows it, not a point.
    if (rest.starts_with(" stay ") || (rest.starts_with(" view ") && !rest.starts_with(" view e")))
        return IsPoint(rest.substr(6));
    if (rest.starts_with(" view e"))
        return IsDigits(rest.substr(7)) && rest[7] != '0';
    return rest.substr(1) == settings.DefaultView;
}

void CheckCam(const std::string& cam, const RunSettings& settings, std::string_view ls)
{
    // The loop below counts on this check: in a file of whole lines each search finds a CR LF, and
    // end + 2 is the start of the next line or the end of the file.
    FuzzCheck(WholeCrLfLines(cam), "the CAM file is not made of whole lines", ls);
    std::string header = std::string("# created by Lensmith - ") + LensmithHomePage + "\r\n0 view e" +
                         settings.FocusText + "\r\n0 " + settings.DefaultView + "\r\n";
    FuzzCheck(cam.starts_with(header), "the CAM file does not begin with its header", ls);
    for (std::size_t at = header.size(); at < cam.size();) {
        std::size_t end = cam.find("\r\n", at);
        FuzzCheck(IsTimedLine(std::string_view(cam).substr(at, end - at), settings),
                  "a malformed timed line", cam.substr(at, end - at));
        at = end + 2;
    }
}

struct Reading {
    // The line of the RunEnd, empty when ReadDemo returned normally.
    std::string End;
    std::string Cam;
};

// Makes a new Run for each reading, with only the settings and the level in common, so that a
// difference between two readings can come only from the buffer size. The CAM file is checked
// after a failed reading as well as after a normal one.
Reading ReadWith(std::string_view ls, const RunSettings& settings, std::size_t bufferSize)
{
    Run run;
    run.Settings = settings;
    run.Areas = Level();
    StartLineReader(run.Ls, MemoryFile(ls), "reading LS file demo.ls", bufferSize);
    StartCamFileSink(run.Cam, MemoryFile(""), "writing CAM file out.cam");
    Reading reading;
    try {
        ReadDemo(run);
    } catch (const RunEnd& end) {
        std::string_view line = end.Line;
        // DataError tells the two allowed kinds of ending apart: a complaint about the LS file
        // must be one of the known messages, and any other ending must be exactly the line of code
        // 205.
        if (end.DataError)
            FuzzCheck(line.starts_with("Error: Bad time value: ") ||
                          line == "Error: Bad entity number" ||
                          line.starts_with("Error: Number expected - ") ||
                          line == "Error: Unexpected end of LS file" ||
                          line == "Error: No block found in LS file" ||
                          line == "Error: No block found in LS file (its lines must end in CR LF)",
                      "the LS reader failed with another message", line);
        else
            FuzzCheck(line == "Runtime error 205 at Real arithmetic.",
                      "the LS reader ended the run as a failure of the system", line);
        // The 7 is the length of "Error: ", which comes on top of the text limited to
        // MaxTextLength.
        FuzzCheck(line.size() <= 7 + MaxTextLength, "a message longer than 255 characters", line);
        reading.End = end.Line;
    }
    // Must come before the content is read, or lines still held in the sink would be missing from
    // the comparison; after a RunEnd too, since the lines written up to the failure are compared
    // as well.
    FlushCamQuietly(run.Cam.Text);
    reading.Cam = FileContent(run.Cam.Text.File);
    DropFile(run.Cam.Text.File);
    DropFile(run.Ls.File);
    CheckCam(reading.Cam, settings, ls);
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const AreaList& level = Level();
    (void)level;
    // Small buffers make lines run across refills; 255 and its neighbours meet the line cut.
    const std::size_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 13, 16, 64, 254, 255, 256, 257, 1000, 4096};
    // The modulus is the number of sizes in the table: a first byte of 27 gives index 11, a buffer
    // of 255 bytes.
    std::size_t bufferSize = sizes[data[0] % 16];
    // Must come before SettingsFrom, since the first call to Console is what redirects the output
    // of the switches; cutting the file keeps it from growing from input to input.
    CutFile(Console(), 0);
    RunSettings settings = SettingsFrom(data[1]);
    std::string_view ls(reinterpret_cast<const char*>(data) + 2, size - 2);
    Reading small = ReadWith(ls, settings, bufferSize);
    // The 64 KiB reading is the reference. Each reading has passed its own checks by now, so the
    // comparisons below catch what those cannot: a result that is well formed but depends on where
    // a refill fell.
    Reading large = ReadWith(ls, settings, 64 * 1024);
    FuzzCheck(small.End == large.End, "the buffer size changed how the reading ended", ls);
    FuzzCheck(small.Cam == large.Cam, "the buffer size changed the CAM file", ls);
    return 0;
}
