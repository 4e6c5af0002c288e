// The cameras CollectAreas gives the areas are those of a plain walk: one for each stay point
// told apart exactly (0 and -0 one point), in the order of their first area, each with the
// lines of its areas and its distinct view points in file order; CameraOfStay finds each.
// The points lie on a small lattice with zeros of both signs, so that stays and views repeat
// near and far apart and the table grows past many collisions.
#include "map/model/map_areas.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace {

struct PlainCamera {
    Vec3 Stay;
    std::vector<Vec3> Views;
    std::vector<std::uint32_t> Lines;
    bool HasUnsetView = false;
};

// The walk with a search through every camera and view so far.
std::vector<PlainCamera> PlainCameras(const std::deque<AreaRecord>& records,
                                      std::vector<int>& cameraOf)
{
    std::vector<PlainCamera> cameras;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const AreaRecord& area = records[i];
        std::size_t k = 0;
        while (k < cameras.size() && !SamePoint(cameras[k].Stay, area.Stay))
            ++k;
        if (k == cameras.size())
            cameras.push_back(PlainCamera{area.Stay, {}, {}, false});
        PlainCamera& camera = cameras[k];
        camera.Lines.push_back(area.Line);
        cameraOf.push_back(static_cast<int>(k));
        if (IsUnset(area.View)) {
            camera.HasUnsetView = true;
            continue;
        }
        bool known = false;
        for (const Vec3& view : camera.Views)
            known = known || SamePoint(view, area.View);
        if (!known)
            camera.Views.push_back(area.View);
    }
    return cameras;
}

TEST(CollectAreas, GivesTheCamerasOfAPlainWalk)
{
    std::mt19937_64 random(31);
    const Real lattice[] = {0.0, -0.0, 1, -1, 0.5, 1e15};
    std::uniform_int_distribution<int> pick(0, 5);
    std::uniform_int_distribution<int> unset(0, 7);
    auto point = [&] {
        return Vec3{lattice[pick(random)], lattice[pick(random)], lattice[pick(random)]};
    };
    for (std::size_t count : {1, 2, 40, 3000}) {
        std::deque<AreaRecord> records(count + 1); // the last is the list's tail
        for (std::size_t i = 0; i < count; ++i) {
            records[i].Kind = AreaKind::Box;
            records[i].PointB = {1, 1, 1};
            records[i].Stay = point();
            records[i].View = unset(random) == 0 ? UnsetPoint : point();
            records[i].Line = static_cast<std::uint32_t>(2 * i + 2);
            records[i].Next = &records[i + 1];
        }
        AreaList list;
        list.Head = &records[0];
        MapModel map;
        CollectAreas(map, list);

        std::vector<int> cameraOf;
        std::vector<PlainCamera> plain = PlainCameras(records, cameraOf);
        ASSERT_EQ(map.Cameras.size(), plain.size()) << count;
        for (std::size_t k = 0; k < plain.size(); ++k) {
            const MapCamera& camera = map.Cameras[k];
            EXPECT_TRUE(SamePoint(camera.Stay, plain[k].Stay));
            EXPECT_EQ(camera.AreaLineNumbers, plain[k].Lines);
            EXPECT_EQ(camera.HasUnsetView, plain[k].HasUnsetView);
            ASSERT_EQ(camera.Views.size(), plain[k].Views.size());
            for (std::size_t v = 0; v < plain[k].Views.size(); ++v)
                EXPECT_TRUE(SamePoint(camera.Views[v], plain[k].Views[v]));
            EXPECT_EQ(CameraOfStay(map, camera.Stay), static_cast<int>(k));
        }
        ASSERT_EQ(map.Areas.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(map.Areas[i].Record, &records[i]);
            EXPECT_EQ(map.Areas[i].Camera, cameraOf[i]);
        }
        EXPECT_EQ(CameraOfStay(map, Vec3{2, 2, 2}), DefaultViewCamera);
    }
}

} // namespace
