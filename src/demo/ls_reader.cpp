// The LS block reader. Lines are recognised by fixed columns (counted from 1 below) or by
// their whole text; every other line is ignored.
#include "demo/ls_reader.h"

#include "app/failure.h"
#include "app/run.h"
#include "camera/camera_cuts.h"
#include "camera/tracking.h"
#include "text/numbers.h"
#include "text/text.h"

namespace {

constexpr std::string_view BlockOpening = "block {";
constexpr std::string_view RecordOpening = " updateentity {";
constexpr std::string_view RecordClosing = " }";
constexpr std::string_view BlockClosing = "}";

// Columns first to first + text's length - 1 hold text.
bool ColumnsHold(std::string_view line, std::size_t first, std::string_view text)
{
    return line.size() >= first - 1 + text.size() && line.substr(first - 1, text.size()) == text;
}

bool EndsWith(std::string_view line, std::string_view text)
{
    return line.size() >= text.size() && line.substr(line.size() - text.size()) == text;
}

// The next line of a block; the file ending here is an error.
std::string_view ReadBlockLine(Run& run)
{
    if (EndOfFile(run.Ls))
        FailWith("Unexpected end of LS file");
    return ReadLine(run.Ls);
}

// Columns 3 to 10 name a coordinate, columns 12 to L - 1 hold its value.
bool ReadOrigin(std::string_view line, Vec3& position)
{
    if (line.size() < 10 || !ColumnsHold(line, 3, "origin_"))
        return false;
    Real* coordinate = nullptr;
    switch (line[9]) {
    case 'x': coordinate = &position.x; break;
    case 'y': coordinate = &position.y; break;
    case 'z': coordinate = &position.z; break;
    default: return false;
    }
    long length = static_cast<long>(line.size());
    *coordinate = ParseNumber(SubText(line, 12, length - 12));
    return true;
}

[[noreturn]] void BadTime(std::string_view value)
{
    FailWith(JoinText("Bad time value: ", value));
}

// The value stands in columns 7 to L - 2, either seconds or minutes:seconds.
void ReadTimeLine(Run& run, std::string_view line)
{
    long length = static_cast<long>(line.size());
    std::string_view value = SubText(line, 7, length - 8);
    std::size_t colon = FindText(":", value);
    Real time = 0;
    if (colon != 0) {
        WholeReading minutes = TextToWhole(value.substr(0, colon - 1));
        RealReading seconds = TextToReal(value.substr(colon));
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
    run.Demo.TimeText = RealToText(time, 8);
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
    } while (line != RecordClosing);
}

// The entity line is read before the next line replaces it.
void ReadOtherRecord(Run& run, std::string_view entityLine)
{
    DemoState& demo = run.Demo;
    long length = static_cast<long>(entityLine.size());
    WholeReading entity = TextToWhole(SubText(entityLine, 10, length - 10));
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
    } while (line != RecordClosing);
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
        if (line == BlockOpening)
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
        if (EndOfFile(run.Ls)) {
            if (blockFinishedBefore && !heldRecordOrTime)
                return false;
            FailWith("Unexpected end of LS file");
        }
        std::string_view line = ReadLine(run.Ls);
        if (ColumnsHold(line, 2, "time")) {
            ReadTimeLine(run, line);
            heldRecordOrTime = true;
        } else if (line == RecordOpening) {
            ReadEntityRecord(run);
            heldRecordOrTime = true;
        } else if (line == BlockClosing) {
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

void ReadDemo(Run& run)
{
    StartDemo(run);
    bool blockFinished = false;
    do {
        TrackBlockStart(run);
        if (!ReadBlock(run, blockFinished))
            return;
        blockFinished = true;
        TrackBlockEnd(run);
        CameraBlockEnd(run);
    } while (!EndOfFile(run.Ls));
}
