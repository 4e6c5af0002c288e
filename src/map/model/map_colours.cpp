// Camera colours. The palette is Tableau's ten colours for categories, with its grey given to
// the default view and a dark indigo in its place. A camera takes the colour whose nearest
// camera of that colour lies farthest from it in the plane, so that neighbouring areas never
// share a colour while the palette lasts, and colours repeat only between distant areas.
#include "map/model/map_colours.h"

#include "areas/area_shape.h"
#include "platform/process.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const Palette[] = {
    "#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
    "#8c564b", "#e377c2", "#bcbd22", "#17becf", "#393b79",
};
constexpr int PaletteSize = sizeof Palette / sizeof Palette[0];
constexpr char DefaultColour[] = "#8c8c8c";

// Beyond this many cameras the search for far colours, which compares every pair, gives way to
// taking the colours in turn.
constexpr std::size_t MaxCamerasPlaced = 4000;

// The rectangle in the plane that a camera's areas and its stay point cover.
struct Extent {
    Real MinX = std::numeric_limits<Real>::infinity();
    Real MinY = std::numeric_limits<Real>::infinity();
    Real MaxX = -std::numeric_limits<Real>::infinity();
    Real MaxY = -std::numeric_limits<Real>::infinity();
};

void Include(Extent& extent, Real minX, Real minY, Real maxX, Real maxY)
{
    extent.MinX = std::min(extent.MinX, minX);
    extent.MinY = std::min(extent.MinY, minY);
    extent.MaxX = std::max(extent.MaxX, maxX);
    extent.MaxY = std::max(extent.MaxY, maxY);
}

std::vector<Extent> CameraExtents(const MapModel& map)
{
    std::vector<Extent> extents(map.Cameras.size());
    for (const MapArea& area : map.Areas) {
        StopPoint();
        AreaExtent extent = ExtentOf(*area.Record);
        Include(extents[area.Camera], extent.Low.x, extent.Low.y, extent.High.x, extent.High.y);
    }
    for (std::size_t c = 0; c < map.Cameras.size(); ++c) {
        StopPoint();
        const Vec3& stay = map.Cameras[c].Stay;
        if (!HasUnsetComponent(stay))
            Include(extents[c], stay.x, stay.y, stay.x, stay.y);
    }
    return extents;
}

// The gap between two extents along the axis where it is widest; 0 where they meet.
Real Gap(const Extent& a, const Extent& b)
{
    Real x = std::max({Real{0}, a.MinX - b.MaxX, b.MinX - a.MaxX});
    Real y = std::max({Real{0}, a.MinY - b.MaxY, b.MinY - a.MaxY});
    return std::max(x, y);
}

int FarthestColour(const std::vector<Extent>& extents, const std::vector<int>& colours,
                   std::size_t camera)
{
    Real nearest[PaletteSize];
    std::fill(nearest, nearest + PaletteSize, std::numeric_limits<Real>::infinity());
    for (std::size_t other = 0; other < camera; ++other) {
        Real gap = Gap(extents[camera], extents[other]);
        nearest[colours[other]] = std::min(nearest[colours[other]], gap);
    }
    // The first colour of the widest gap, so that the first cameras take the palette in order.
    return static_cast<int>(std::max_element(nearest, nearest + PaletteSize) - nearest);
}

} // namespace

void ChooseCameraColours(MapModel& map)
{
    std::size_t count = map.Cameras.size();
    std::vector<int> colours(count, 0);
    if (count <= MaxCamerasPlaced) {
        std::vector<Extent> extents = CameraExtents(map);
        for (std::size_t c = 0; c < count; ++c)
            colours[c] = FarthestColour(extents, colours, c);
    } else {
        for (std::size_t c = 0; c < count; ++c)
            colours[c] = static_cast<int>(c % PaletteSize);
    }
    std::vector<int> uses(PaletteSize, 0);
    for (int colour : colours)
        ++uses[colour];
    for (std::size_t c = 0; c < count; ++c) {
        StopPoint();
        map.Cameras[c].Colour = colours[c];
        map.Cameras[c].Label = uses[colours[c]] > 1 ? "S" + std::to_string(c + 1) : "";
    }
}

std::string CameraColour(const MapModel& map, int camera)
{
    if (camera == DefaultViewCamera)
        return DefaultColour;
    return Palette[map.Cameras[camera].Colour];
}

const std::string& CameraLabel(const MapModel& map, int camera)
{
    static const std::string None;
    if (camera == DefaultViewCamera)
        return None;
    return map.Cameras[camera].Label;
}
