// The CamWriter: lines for a file are put together in the pending buffer and handed to the
// system when the buffer is full and at close.
#include "camera/cam_writer.h"

#include "base/failure.h"
#include "lensmith_version.h"
#include "text/numbers.h"

#include <initializer_list>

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

void WriteCamLine(CamWriter& cam, std::initializer_list<std::string_view> pieces)
{
    if (cam.Memory != nullptr) {
        std::string& line = cam.Memory->emplace_back();
        for (std::string_view piece : pieces)
            line += piece;
        return;
    }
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

void WritePointLine(CamWriter& cam, std::string_view instruction, const Vec3& point)
{
    char x[RealTextRoom], y[RealTextRoom], z[RealTextRoom];
    std::string_view xText(x, RealToChars(point.x, 5, x));
    std::string_view yText(y, RealToChars(point.y, 5, y));
    std::string_view zText(z, RealToChars(point.z, 5, z));
    WriteCamLine(cam, {cam.TimeText, instruction, xText, " ", yText, " ", zText});
}

} // namespace

void StartCamWriter(CamWriter& cam, PlatformFile file, std::string location)
{
    cam = CamWriter{};
    cam.File = file;
    cam.Location = std::move(location);
    cam.Pending.reserve(PendingLimit);
}

void StartCamWriterInMemory(CamWriter& cam, std::vector<std::string>& lines)
{
    cam = CamWriter{};
    cam.Memory = &lines;
}

void SetCamViews(CamWriter& cam, std::string_view focusText, std::string_view defaultView)
{
    cam.FocusText = focusText;
    cam.DefaultView = defaultView;
}

void SetCamTime(CamWriter& cam, std::string_view timeText)
{
    // Into the text's own storage, which needs no new memory once it has held a time.
    cam.TimeText.assign(timeText);
}

bool WritesToFile(const CamWriter& cam)
{
    return cam.Memory == nullptr;
}

void WriteCamHeader(CamWriter& cam)
{
    WriteCamLine(cam, {CamFileMarker, " - ", LensmithHomePage});
    WriteCamLine(cam, {"0 view e", cam.FocusText});
    WriteCamLine(cam, {"0 ", cam.DefaultView});
}

void WriteStayLine(CamWriter& cam, const Vec3& point)
{
    WritePointLine(cam, " stay ", point);
}

void WriteViewPointLine(CamWriter& cam, const Vec3& point)
{
    WritePointLine(cam, " view ", point);
}

void WriteViewEntityLine(CamWriter& cam, std::string_view entity)
{
    WriteCamLine(cam, {cam.TimeText, " view e", entity});
}

void WriteDefaultViewLine(CamWriter& cam)
{
    WriteCamLine(cam, {cam.TimeText, " ", cam.DefaultView});
}

void FlushCam(CamWriter& cam)
{
    if (!WritesToFile(cam))
        return;
    if (int code = HandOver(cam))
        AbortRun(code, cam.Location);
}

void FlushCamQuietly(CamWriter& cam)
{
    if (cam.File.Handle >= 0 && !cam.Pending.empty())
        HandOver(cam);
}
