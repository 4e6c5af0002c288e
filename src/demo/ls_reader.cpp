// The LS block reader. Lines are recognised by fixed columns (counted from 1 below) or by
// their whole text; every other line is ignored.
#include "demo/ls_reader.h"

#include "app/failure.h"
#include "app/run.h"
#include "camera/camera_cuts.h"
#include "camera/tracking.h"
#include "platform/process.h"
#include "text/numbers.h"
#include "text/text.h"

#include <cstring>

namespace {

constexpr char BlockOpening[] = "block {";
constexpr char RecordOpening[] = " updateentity {";
constexpr char RecordClosing[] = " }";
constexpr char BlockClosing[] = "}";

// Columns first to first + text's length - 1 hold text. Tested in place: the length first,
// then the characters, which a fixed-length compare does in a few whole-word loads.
template <std::size_t N>
bool ColumnsHold(std::string_view line, std::size_t first, const char (&text)[N])
{
    constexpr std::size_t length = N - 1;
    return line.size() >= first - 1 + length &&
           std::memcmp(line.data() + first - 1, text, length) == 0;
}

template <std::size_t N>
bool IsLine(std::string_view line, const char (&text)[N])
{
    return line.size() == N - 1 && std::memcmp(line.data(), text, N - 1) == 0;
}

template <std::size_t N>
bool EndsWith(std::string_view line, const char (&text)[N])
{
    constexpr std::size_t length = N - 1;
    return line.size() >= length &&
           std::memcmp(line.data() + line.size() - length, text, length) == 0;
}

// Columns first to L - dropped (L the line's length): empty where the line is too short, as
// SubText(line, first, L - dropped - first + 1) gives them.
std::string_view ColumnsToEnd(std::string_view line, std::size_t first, std::size_t dropped)
{
    if (line.size() < first + dropped)
        return {};
    return std::string_view(line.data() + first - 1, line.size() - dropped - first + 1);
}

// The next line of a block; the file ending here is an error.
std::string_view ReadBlockLine(Run& run)
{
    std::string_view line;
    if (!ReadLineBeforeEnd(run.Ls, line))
        FailWith("Unexpected end of LS file");
    return line;
}

// Columns 3 to 10 name a coordinate, columns 12 to L - 1 hold its value.
bool ReadOrigin(std::string_view line, Vec3& position)
{
    if (!ColumnsHold(line, 3, "origin_") || line.size() < 10)
        return false;
    Real* coordinate = nullptr;
    switch (line[9]) {
    case 'x': coordinate = &position.x; break;
    case 'y': coordinate = &position.y; break;
    case 'z': coordinate = &position.z; break;
    default: return false;
    }
    *coordinate = ParseNumber(ColumnsToEnd(line, 12, 1));
    return true;
}

[[noreturn]] void BadTime(std::string_view value)
{
    FailWith(JoinText("Bad time value: ", value));
}

// The value stands in columns 7 to L - 2, either seconds or minutes:seconds.
void ReadTimeLine(Run& run, std::string_view line)
{
    std::string_view value = ColumnsToEnd(line, 7, 2);
    std::size_t colon = value.find(':');
    Real time = 0;
    if (colon != std::string_view::npos) {
        WholeReading minutes = TextToWhole(value.substr(0, colon));
        RealReading seconds = TextToReal(value.substr(colon + 1));
        if (minutes.Failed || seconds.Failed)
            BadTime(value);
        time = RealSum(StoreWhole16(minutes.Value) * Real{60}, seconds.Value);
    } else {
        RealReading seconds = TextToReal(value);
        if (seconds.Failed)
            BadTime(value);
        time = seconds.Value;
    }
    run.Demo.BlockTime = time;
    // Into the text's own storage, which needs no new memory once it has held a time.
    char text[RealTextRoom];
    run.Demo.TimeText.assign(text, RealToChars(time, 8, text));
}

void ReadFocusRecord(Run& run)
{
    DemoState& demo = run.Demo;
    demo.FocusFired = false;
    std::string_view line;
    do {
        line = ReadBlockLine(run);
        if (ReadOrigin(line, demo.FocusPos))
            continue;
        if (ColumnsHold(line, 3, "frame") && ColumnsHold(line, 9, "107"))
            demo.FocusFired = true;
    } while (!IsLine(line, RecordClosing));
}

// The entity line is read before the next line replaces it.
void ReadOtherRecord(Run& run, std::string_view entityLine)
{
    DemoState& demo = run.Demo;
    WholeReading entity = TextToWhole(ColumnsToEnd(entityLine, 10, 1));
    if (entity.Failed)
        FailWith("Bad entity number");
    demo.OtherEntity = StoreWhole16(entity.Value);
    demo.IsProjectile = false;
    std::string_view line;
    do {
        line = ReadBlockLine(run);
        if (ReadOrigin(line, demo.OtherPos))
            continue;
        if (EndsWith(line, "grenade.mdl") || EndsWith(line, "missile.mdl"))
            demo.IsProjectile = true;
    } while (!IsLine(line, RecordClosing));
    demo.OtherDistance = Distance(demo.FocusPos, demo.OtherPos);
    TrackRecordEnd(run);
}

void ReadEntityRecord(Run& run)
{
    std::string_view entityLine = ReadBlockLine(run);
    if (entityLine == run.Demo.FocusRecordLine)
        ReadFocusRecord(run);
    else
        ReadOtherRecord(run, entityLine);
}

void StartRunState(Run& run)
{
    run.Demo.FocusPos = Vec3{};
    run.Demo.TimeText = "0";
    run.Demo.BlockTime = 0;
    std::string& focusLine = run.Demo.FocusRecordLine;
    focusLine = "  entity ";
    focusLine += run.Settings.FocusText;
    focusLine += ';';
    run.Camera = CameraState{};
    run.Track.TrackedEntity = 0;
    run.Track.TrackStart = 0;
}

} // namespace

bool SkipToFirstBlock(Run& run, bool& lineFeedSeen)
{
    lineFeedSeen = false;
    while (!EndOfFile(run.Ls)) {
        std::string_view line = ReadLine(run.Ls);
        if (IsLine(line, BlockOpening))
            return true;
        if (line.find('\n') != std::string_view::npos)
            lineFeedSeen = true;
    }
    return false;
}

bool ReadBlock(Run& run, bool blockFinishedBefore)
{
    bool heldRecordOrTime = false;
    while (true) {
        std::string_view line;
        if (!ReadLineBeforeEnd(run.Ls, line)) {
            if (blockFinishedBefore && !heldRecordOrTime)
                return false;
            FailWith("Unexpected end of LS file");
        }
        if (ColumnsHold(line, 2, "time")) {
            ReadTimeLine(run, line);
            heldRecordOrTime = true;
        } else if (IsLine(line, RecordOpening)) {
            ReadEntityRecord(run);
            heldRecordOrTime = true;
        } else if (IsLine(line, BlockClosing)) {
            return true;
        }
    }
}

void StartDemo(Run& run)
{
    bool lineFeedSeen = false;
    bool found = SkipToFirstBlock(run, lineFeedSeen);
    WriteCamHeader(run);
    StartRunState(run);
    if (!found)
        FailWith(lineFeedSeen ? "No block found in LS file (its lines must end in CR LF)"
                              : "No block found in LS file");
}

bool RunBlock(Run& run, bool blockFinishedBefore)
{
    // Stop requests are obeyed between blocks, so the last block's lines are whole.
    if (int request = StopRequested())
        StopRun(request);
    TrackBlockStart(run);
    if (!ReadBlock(run, blockFinishedBefore))
        return false;
    TrackBlockEnd(run);
    CameraBlockEnd(run);
    return true;
}

void ReadDemo(Run& run)
{
    StartDemo(run);
    bool blockFinished = false;
    do {
        if (!RunBlock(run, blockFinished))
            return;
        blockFinished = true;
    } while (!EndOfFile(run.Ls));
}
