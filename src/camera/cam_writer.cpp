// The CamWriter: lines are put together in the pending buffer and handed to the system
// when the buffer is full and at close.
#include "camera/cam_writer.h"

#include "app/failure.h"
#include "app/run.h"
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
    return code;
}

void WriteCamLine(Run& run, std::initializer_list<std::string_view> pieces)
{
    CamWriter& cam = run.Cam;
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

void WritePointLine(Run& run, std::string_view instruction, const Vec3& point)
{
    char x[RealTextRoom], y[RealTextRoom], z[RealTextRoom];
    std::string_view xText(x, RealToChars(point.x, 5, x));
    std::string_view yText(y, RealToChars(point.y, 5, y));
    std::string_view zText(z, RealToChars(point.z, 5, z));
    WriteCamLine(run, {run.Demo.TimeText, instruction, xText, " ", yText, " ", zText});
}

} // namespace

void StartCamWriter(CamWriter& cam, PlatformFile file, std::string location)
{
    cam.File = file;
    cam.Location = std::move(location);
    cam.Pending.clear();
    cam.Pending.reserve(PendingLimit);
    cam.Committed = 0;
}

void WriteCamHeader(Run& run)
{
    WriteCamLine(run, {CamFileMarker, " - ", LensmithHomePage});
    WriteCamLine(run, {"0 view e", run.Settings.FocusText});
    WriteCamLine(run, {"0 ", run.Settings.DefaultView});
}

void WriteStayLine(Run& run, const Vec3& point)
{
    WritePointLine(run, " stay ", point);
}

void WriteViewPointLine(Run& run, const Vec3& point)
{
    WritePointLine(run, " view ", point);
}

void WriteViewEntityLine(Run& run, std::string_view entity)
{
    WriteCamLine(run, {run.Demo.TimeText, " view e", entity});
}

void WriteDefaultViewLine(Run& run)
{
    WriteCamLine(run, {run.Demo.TimeText, " ", run.Settings.DefaultView});
}

void FlushCam(CamWriter& cam)
{
    if (HandOver(cam) != 0)
        AbortRun(CodeWriteFailed, cam.Location);
}

void FlushCamQuietly(CamWriter& cam)
{
    if (cam.File.Handle >= 0 && !cam.Pending.empty())
        HandOver(cam);
}
