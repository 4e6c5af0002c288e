// The areas and cameras of the record, in the order and with the values of the page's data:
// a header of counts, then the areas, the cameras, their view points, their area lines and
// their labels' bytes, each at a multiple of 8 bytes. Every number is little endian.
#include "map/page/record_places.h"

#include "map/model/map_colours.h"
#include "map/page/record_bytes.h"
#include "platform/process.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t HeaderBytes = 24;
constexpr std::size_t AreaBytes = 88;
constexpr std::size_t CameraBytes = 56;

std::size_t Padded(std::size_t size)
{
    return size + Padding(size);
}

// A value as the page's JSON reads it back: its shortest text is exact, but for a negative
// zero, which is written as 0.
char* PutReal(char* at, Real value)
{
    return PutDouble(at, value == 0 ? 0 : value);
}

char* PutPoint(char* at, const Vec3& point)
{
    at = PutReal(at, point.x);
    at = PutReal(at, point.y);
    return PutReal(at, point.z);
}

// The kinds as the page's shape table names them: 1 "box", 2 "sphere", 0 "none".
std::uint8_t KindNumber(AreaKind kind)
{
    switch (kind) {
    case AreaKind::Box:
        return 1;
    case AreaKind::Sphere:
        return 2;
    case AreaKind::None:
    case AreaKind::Note:
        break;
    }
    return 0;
}

// "#rrggbb" as the number 0xrrggbb.
std::uint32_t ColourNumber(const std::string& colour)
{
    return static_cast<std::uint32_t>(std::strtoul(colour.c_str() + 1, nullptr, 16));
}

} // namespace

std::string PlacesTable(const MapModel& map)
{
    std::size_t views = 0;
    std::size_t lines = 0;
    std::size_t labels = 0;
    for (const MapCamera& camera : map.Cameras) {
        views += camera.Views.size();
        lines += camera.AreaLineNumbers.size();
        labels += CameraLabel(map, static_cast<int>(&camera - map.Cameras.data())).size();
    }
    std::size_t areasAt = HeaderBytes;
    std::size_t camerasAt = areasAt + map.Areas.size() * AreaBytes;
    std::size_t viewsAt = camerasAt + map.Cameras.size() * CameraBytes;
    std::size_t linesAt = viewsAt + views * 24;
    std::size_t labelsAt = Padded(linesAt + lines * 4);
    std::string out(Padded(labelsAt + labels), '\0');

    char* at = PutU32(out.data(), static_cast<std::uint32_t>(map.Areas.size()));
    at = PutU32(at, static_cast<std::uint32_t>(map.Cameras.size()));
    at = PutU32(at, static_cast<std::uint32_t>(views));
    at = PutU32(at, static_cast<std::uint32_t>(lines));
    PutU32(at, static_cast<std::uint32_t>(labels));

    at = out.data() + areasAt;
    for (const MapArea& area : map.Areas) {
        StopPoint();
        const AreaRecord& record = *area.Record;
        at = PutU32(at, record.Line);
        at = PutU32(at, static_cast<std::uint32_t>(area.Camera));
        *at++ = static_cast<char>(KindNumber(record.Kind));
        *at++ = area.Entered ? 1 : 0;
        *at++ = IsUnset(record.View) ? 0 : 1;
        at += 5;
        at = PutPoint(at, record.PointA);
        at = PutPoint(at, record.PointB);
        at = PutPoint(at, IsUnset(record.View) ? Vec3{0, 0, 0} : record.View);
    }

    char* viewAt = out.data() + viewsAt;
    char* lineAt = out.data() + linesAt;
    char* labelAt = out.data() + labelsAt;
    std::uint32_t firstView = 0;
    std::uint32_t firstLine = 0;
    std::uint32_t firstLabel = 0;
    for (std::size_t i = 0; i < map.Cameras.size(); ++i) {
        StopPoint();
        const MapCamera& camera = map.Cameras[i];
        const std::string& label = CameraLabel(map, static_cast<int>(i));
        at = PutPoint(at, camera.Stay);
        at = PutU32(at, firstView);
        at = PutU32(at, static_cast<std::uint32_t>(camera.Views.size()));
        at = PutU32(at, firstLine);
        at = PutU32(at, static_cast<std::uint32_t>(camera.AreaLineNumbers.size()));
        at = PutU32(at, ColourNumber(CameraColour(map, static_cast<int>(i))));
        at = PutU32(at, firstLabel);
        at = PutU32(at, static_cast<std::uint32_t>(label.size()));
        at += 4;
        for (const Vec3& view : camera.Views)
            viewAt = PutPoint(viewAt, view);
        for (std::uint32_t line : camera.AreaLineNumbers)
            lineAt = PutU32(lineAt, line);
        std::memcpy(labelAt, label.data(), label.size());
        labelAt += label.size();
        firstView += static_cast<std::uint32_t>(camera.Views.size());
        firstLine += static_cast<std::uint32_t>(camera.AreaLineNumbers.size());
        firstLabel += static_cast<std::uint32_t>(label.size());
    }
    return out;
}
