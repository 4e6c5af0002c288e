// The CamWriter: each event's line is put together in pieces, which go into the pending buffer;
// the buffer is handed to the system when it is full and at close.
#include "camera/cam_writer.h"

#include "base/failure.h"
#include "lensmith_version.h"
#include "text/numbers.h"

#include <charconv>
#include <span>

namespace {

constexpr std::size_t PendingLimit = 64 * 1024;

// The length of the whole lines at the front of size bytes of data.
std::size_t WholeLines(const char* data, std::size_t size)
{
    while (size > 0 && data[size - 1] != '\n')
        --size;
    return size;
}

// Hands over the pending lines; answers 0 or the code of the failed write. Whatever part of
// a line reached the file is cut away again and stays pending.
int HandOver(CamWriter& cam)
{
    std::size_t written = 0;
    int code = WriteAll(cam.File, cam.Pending.data(), cam.Pending.size(), written);
    std::size_t whole = WholeLines(cam.Pending.data(), written);
    if (whole != written)
        CutFile(cam.File, cam.Committed + whole);
    cam.Committed += whole;
    cam.Pending.erase(cam.Pending.begin(), cam.Pending.begin() + static_cast<long>(whole));
    // A pipe whose reader takes nothing held the write until a stop request cut it short;
    // handing the rest over again as the run stops would wait again.
    if (code == CodeStopped)
        cam.Pending.clear();
    return code;
}

void WriteCamLine(CamWriter& cam, std::span<const std::string_view> pieces)
{
    std::size_t length = 2;
    for (std::string_view piece : pieces)
        length += piece.size();
    if (cam.Pending.size() + length > PendingLimit)
        FlushCam(cam);
    for (std::string_view piece : pieces)
        cam.Pending.insert(cam.Pending.end(), piece.begin(), piece.end());
    cam.Pending.push_back('\r');
    cam.Pending.push_back('\n');
}

// The pieces of one event's line, its numbers printed into Room.
struct CamLine {
    char Room[3][RealTextRoom];
    std::string_view Pieces[7];
    std::size_t Count = 0;
};

void AddPiece(CamLine& line, std::string_view piece)
{
    line.Pieces[line.Count++] = piece;
}

void AddPoint(CamLine& line, const Vec3& point)
{
    const Real coordinates[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            AddPiece(line, " ");
        std::size_t length = RealToChars(coordinates[i], 5, line.Room[i]);
        AddPiece(line, std::string_view(line.Room[i], length));
    }
}

void FormCamLine(CamLine& line, std::string_view timeText, const CamEvent& event,
                 std::string_view defaultView)
{
    AddPiece(line, timeText);
    switch (event.Kind) {
    case CamEventKind::Stay:
        AddPiece(line, " stay ");
        AddPoint(line, event.Point);
        break;
    case CamEventKind::View:
        AddPiece(line, " view ");
        AddPoint(line, event.Point);
        break;
    case CamEventKind::Entity: {
        AddPiece(line, " view e");
        char* number = line.Room[0];
        char* end = std::to_chars(number, number + RealTextRoom, event.Entity).ptr;
        AddPiece(line, std::string_view(number, static_cast<std::size_t>(end - number)));
        break;
    }
    case CamEventKind::DefaultView:
        AddPiece(line, " ");
        AddPiece(line, defaultView);
        break;
    }
}

} // namespace

void StartCamWriter(CamWriter& cam, PlatformFile file, std::string location)
{
    cam = CamWriter{};
    cam.File = file;
    cam.Location = std::move(location);
    cam.Pending.reserve(PendingLimit);
}

void WriteCamMarker(CamWriter& cam)
{
    const std::string_view pieces[] = {CamFileMarker, " - ", LensmithHomePage};
    WriteCamLine(cam, pieces);
}

void WriteCamEvent(CamWriter& cam, std::string_view timeText, const CamEvent& event)
{
    CamLine line;
    FormCamLine(line, timeText, event, cam.DefaultView);
    WriteCamLine(cam, std::span(line.Pieces, line.Count));
}

std::string CamEventLine(std::string_view timeText, const CamEvent& event,
                         std::string_view defaultView)
{
    CamLine line;
    FormCamLine(line, timeText, event, defaultView);
    std::string text;
    for (std::string_view piece : std::span(line.Pieces, line.Count))
        text += piece;
    return text;
}

std::string CamPointText(const Vec3& point)
{
    CamLine line;
    AddPoint(line, point);
    std::string text;
    for (std::string_view piece : std::span(line.Pieces, line.Count))
        text += piece;
    return text;
}

void FlushCam(CamWriter& cam)
{
    if (int code = HandOver(cam))
        AbortRun(code, cam.Location);
}

void FlushCamQuietly(CamWriter& cam)
{
    if (cam.File.Handle >= 0 && !cam.Pending.empty())
        HandOver(cam);
}
