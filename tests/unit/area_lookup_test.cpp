// Points against boxes and spheres, and the two walks over the AreaList.
#include "area_file.h"

#include "areas/area_lookup.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The caller gives the lower corner first; nothing here puts the corners in order. Without a stay
// point the box gets (0,0,0), which the walks can match like any other.
AreaRecord Box(Vec3 low, Vec3 high, Vec3 stay = {})
{
    AreaRecord box;
    box.Kind = AreaKind::Box;
    box.PointA = low;
    box.PointB = high;
    box.Stay = stay;
    return box;
}

AreaRecord Sphere(Vec3 centre, Real radius, Vec3 stay = {})
{
    AreaRecord sphere;
    sphere.Kind = AreaKind::Sphere;
    sphere.PointA = centre;
    // A sphere keeps its radius in the x of the second point; the other two coordinates stay as a
    // new record has them.
    sphere.PointB.x = radius;
    sphere.Stay = stay;
    return sphere;
}

// The record comes by value, so the shared constants stay as they are. The points are kept, which
// lets a case show that the kind alone decides.
AreaRecord WithKind(AreaRecord record, AreaKind kind)
{
    record.Kind = kind;
    return record;
}

// The areas in order, then the tail, each record allocated as the reader allocates it.
void BuildList(AreaList& list, std::initializer_list<AreaRecord> areas, AreaRecord tail = {})
{
    // link points at the pointer to fill next: first the list's Head, then the Next of the record
    // just made. So the first record needs no special treatment, and without areas the tail
    // becomes the Head.
    AreaRecord** link = &list.Head;
    for (const AreaRecord& area : areas) {
        *link = NewAreaRecord(list);
        **link = area;
        link = &(*link)->Next;
    }
    *link = NewAreaRecord(list);
    **link = tail;
    (*link)->Next = nullptr;
}

// Expects the call to end the run with code 205.
template <typename Call>
void ExpectRangeAbort(Call call)
{
    // Only a RunEnd is caught. A call that returns normally is a failure, and any other exception
    // goes on to the test framework.
    try {
        call();
        ADD_FAILURE() << "the run went on";
    } catch (const RunEnd& end) {
        // A data error also arrives as a RunEnd, so the flag must be checked to tell the two
        // apart.
        EXPECT_FALSE(end.DataError);
        EXPECT_EQ(end.Status, 205);
        EXPECT_EQ(end.Line.rfind("Runtime error 205 at ", 0), 0u) << end.Line;
    }
}

struct PointCase {
    const char* Name;
    AreaRecord Area;
    Vec3 Point;
    bool Inside;
};

// Names the case in test listings.
void PrintTo(const PointCase& c, std::ostream* out)
{
    *out << c.Name;
}

// These must stand before PointCases, which copies them: constants in one file that are set up at
// run time are set up in the order they are written.
const AreaRecord Cube = Box({0, 0, 0}, {10, 10, 10});
const AreaRecord NegativeCube = Box({-10, -10, -10}, {-5, -5, -5});
// Both corners are the same, so the box has no volume and holds exactly one point.
const AreaRecord PointBox = Box({1, 2, 3}, {1, 2, 3});
const AreaRecord Ball = Sphere({0, 0, 0}, 5);
// Its cases repeat those of Ball away from the origin: (13,24,30) is (3,4,0) from the centre,
// which is exactly 5.
const AreaRecord OffBall = Sphere({10, 20, 30}, 5);

// A box holds its surface, a sphere does not. For Ball, (3,4,0) gives 9 + 16 = 25, equal to the
// squared radius, and is outside; (3,3.9,0) gives 24.21 and is inside. A radius of -5 must hold
// nothing, although its square, 25, would let the centre in. The large sphere stays in range: its
// radius squared is 1e38.
const PointCase PointCases[] = {
    {"BoxCentre", Cube, {5, 5, 5}, true},
    {"BoxLowCorner", Cube, {0, 0, 0}, true},
    {"BoxHighCorner", Cube, {10, 10, 10}, true},
    {"BoxMixedCorner", Cube, {0, 10, 0}, true},
    {"BoxEdge", Cube, {10, 5, 0}, true},
    {"BoxTopFace", Cube, {5, 5, 10}, true},
    {"BoxSideFace", Cube, {5, 0, 5}, true},
    {"BoxJustPastHighX", Cube, {10.001, 5, 0}, false},
    {"BoxJustBelowLowX", Cube, {-0.001, 5, 5}, false},
    {"BoxJustPastHighY", Cube, {5, 10.001, 5}, false},
    {"BoxJustBelowLowY", Cube, {5, -0.5, 5}, false},
    {"BoxJustBelowLowZ", Cube, {5, 5, -1e-9}, false},
    {"BoxJustPastHighZ", Cube, {5, 5, 10.000001}, false},
    {"NegativeBoxCorner", NegativeCube, {-5, -7, -10}, true},
    {"NegativeBoxJustOutside", NegativeCube, {-4.99, -7, -10}, false},
    {"PointBoxItsPoint", PointBox, {1, 2, 3}, true},
    {"PointBoxOffInX", PointBox, {0.9999999, 2, 3}, false},
    {"PointBoxOffInY", PointBox, {1, 1.9999999, 3}, false},
    {"PointBoxOffInZ", PointBox, {1, 2, 3.0000001}, false},
    {"HugeBoxNeedsNoArithmetic", Box({-1e38, -1e38, -1e38}, {1e38, 1e38, 1e38}),
     {1e38, -1e38, 0}, true},
    {"SphereCentre", Ball, {0, 0, 0}, true},
    {"SphereInside", Ball, {3, 3.9, 0}, true},
    {"SphereJustInsideZ", Ball, {0, 0, -4.999}, true},
    {"SphereOutside", Ball, {0, 0, 6}, false},
    {"SphereAtRadiusIsOutside", Ball, {3, 4, 0}, false},
    {"SphereAtRadiusOnAxis", Ball, {0, -5, 0}, false},
    {"OffCentreSphereAtRadius", OffBall, {13, 24, 30}, false},
    {"OffCentreSphereAtRadiusBelow", OffBall, {7, 16, 30}, false},
    {"OffCentreSphereInside", OffBall, {13, 23.9, 30}, true},
    {"LargeSphereInRange", Sphere({0, 0, 0}, 1e19), {1e18, 0, 0}, true},
    {"ZeroRadiusNotItsCentre", Sphere({1, 1, 1}, 0), {1, 1, 1}, false},
    {"NegativeRadiusNotItsCentre", Sphere({1, 1, 1}, -5), {1, 1, 1}, false},
    {"NegativeRadiusNothingNear", Sphere({1, 1, 1}, -5), {1, 1, 1.5}, false},
    {"NoteHoldsNoBox", WithKind(Cube, AreaKind::Note), {5, 5, 5}, false},
    {"NoneHoldsNoBox", WithKind(Cube, AreaKind::None), {5, 5, 5}, false},
    // A sphere test of these would end the run: the kind decides before any arithmetic.
    {"NoteFarAway", WithKind(Sphere({-1e38, 0, 0}, 5), AreaKind::Note), {1e38, 1e38, 1e38},
     false},
    {"NoneFarAway", WithKind(Sphere({-1e38, 0, 0}, 5), AreaKind::None), {1e38, 1e38, 1e38},
     false},
};

class PointInAreaCases : public testing::TestWithParam<PointCase> {};

TEST_P(PointInAreaCases, TellsInsideFromOutside)
{
    // The point comes first and the area second.
    EXPECT_EQ(PointInArea(GetParam().Point, GetParam().Area), GetParam().Inside);
}

// The case's name becomes part of the test's name, so names must differ within a table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Points, PointInAreaCases, testing::ValuesIn(PointCases),
                         [](const testing::TestParamInfo<PointCase>& info) {
                             return std::string(info.param.Name);
                         });

// There is no expected answer here, since none of these calls may return.
struct RangeCase {
    const char* Name;
    AreaRecord Area;
    Vec3 Point;
};

// Names the case in test listings.
void PrintTo(const RangeCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Each case goes out of range at another step. 1e20 squared is 1e40; 1.2e19 squared is only
// 1.44e38, but three of these add up to 4.32e38. The -1e20 shows that the sign does not matter.
const RangeCase RangeCases[] = {
    {"DifferenceBeyondRange", Sphere({-1e38, 0, 0}, 5), {1e38, 0, 0}},
    {"SquareBeyondRangeInX", Sphere({0, 0, 0}, 5), {1e20, 0, 0}},
    {"SquareBeyondRangeInZ", Sphere({0, 0, 0}, 5), {0, 0, -1e20}},
    {"SumBeyondRange", Sphere({0, 0, 0}, 5), {1.2e19, 1.2e19, 1.2e19}},
};

class SphereBeyondRange : public testing::TestWithParam<RangeCase> {};

TEST_P(SphereBeyondRange, EndsTheRunWithCode205)
{
    // GetParam is static, so the lambda can call it without capturing anything.
    ExpectRangeAbort([] { PointInArea(GetParam().Point, GetParam().Area); });
}

INSTANTIATE_TEST_SUITE_P(Points, SphereBeyondRange, testing::ValuesIn(RangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                             return std::string(info.param.Name);
                         });

// A: a cube; B: a small box inside A, later, whose stay point differs from A's in z only;
// C: a sphere overlapping A, with A's stay point; then a comment, so the tail is a Note.
const char* const WalkAreas = "P (1,1,1) V (0,0,0)\r\n"
                              "C (0,0,0) (10,10,10)\r\n"
                              "P (1,1,2)\r\n"
                              "C (5,5,5) (6,6,6)\r\n"
                              "P (1,1,1)\r\n"
                              "O (12,0,0) 5\r\n"
                              "# end\r\n";

struct FindCase {
    const char* Name;
    Vec3 Point;
    int Area; // index into the list, -1 for none
};

// Names the case in test listings.
void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The index counts the areas of WalkAreas from 0. (5.5,5.5,5.5) lies in A and in B, and B comes
// later, so the answer is 1. (9,0,0) lies in A and only 3 from the centre of C, so the answer is
// 2; (15,0,0) is also 3 from it, but outside A.
const FindCase FindCases[] = {
    {"InnerBoxComesLater", {5.5, 5.5, 5.5}, 1},
    {"InnerBoxCorner", {5, 5, 5}, 1},
    {"OuterBoxOnly", {8, 8, 8}, 0},
    {"BoxAndSphereOverlap", {9, 0, 0}, 2},
    {"SphereOnly", {15, 0, 0}, 2},
    {"NoArea", {100, 0, 0}, -1},
    {"OuterBoxLowCorner", {0, 0, 0}, 0},
};

class FindAreaCases : public testing::TestWithParam<FindCase> {};

TEST_P(FindAreaCases, GivesTheLastAreaHoldingThePoint)
{
    AreaList list;
    // The guard is declared after the list, so it goes first and releases a list that still
    // exists, also when the reading throws or an ASSERT leaves the test.
    AreaListGuard guard{list};
    ReadAreaText(WalkAreas, list);
    std::vector<const AreaRecord*> records = ListRecords(list);
    // Three areas and the tail make four. The check must stop the test, because the next line uses
    // an index into the records.
    ASSERT_EQ(records.size(), 4u);
    const AreaRecord* expected = GetParam().Area < 0 ? nullptr : records[GetParam().Area];
    // The addresses are compared, so the answer must be the very record in the list and not one
    // that looks like it.
    EXPECT_EQ(FindArea(list, GetParam().Point), expected);
}

INSTANTIATE_TEST_SUITE_P(Walks, FindAreaCases, testing::ValuesIn(FindCases),
                         [](const testing::TestParamInfo<FindCase>& info) {
                             return std::string(info.param.Name);
                         });

struct CameraCase {
    const char* Name;
    Vec3 Point;
    Vec3 Stay;
    bool Found;
};

// Names the case in test listings.
void PrintTo(const CameraCase& c, std::ostream* out)
{
    *out << c.Name;
}

// With (1,1,2) at (5.5,5.5,5.5) the walk meets A first, whose stay point differs, and must go on
// to B. At (8,8,8) only A holds the point, so B's stay point does not help. (0,0,0) is A's view
// point, which must not count. The stay points must be equal exactly: 1.0000001 is not 1.
const CameraCase CameraCases[] = {
    {"EarlierAreaWithItsStay", {5.5, 5.5, 5.5}, {1, 1, 1}, true},
    {"StayDiffersInZGoesOnToNext", {5.5, 5.5, 5.5}, {1, 1, 2}, true},
    {"OuterBoxWithInnerStay", {8, 8, 8}, {1, 1, 2}, false},
    {"SharedStayInSphere", {15, 0, 0}, {1, 1, 1}, true},
    {"SharedStayInOverlap", {9, 0, 0}, {1, 1, 1}, true},
    {"StayOffInX", {8, 8, 8}, {1.0000001, 1, 1}, false},
    {"StayOffInY", {8, 8, 8}, {1, 0, 1}, false},
    {"StayOffInZ", {8, 8, 8}, {1, 1, 0.9999999}, false},
    {"ViewPointIsNoStay", {8, 8, 8}, {0, 0, 0}, false},
    {"NoArea", {100, 0, 0}, {1, 1, 1}, false},
};

class InAreaWithCameraCases : public testing::TestWithParam<CameraCase> {};

TEST_P(InAreaWithCameraCases, NeedsAnAreaWithThatStay)
{
    AreaList list;
    AreaListGuard guard{list};
    ReadAreaText(WalkAreas, list);
    EXPECT_EQ(InAreaWithCamera(list, GetParam().Point, GetParam().Stay), GetParam().Found);
}

INSTANTIATE_TEST_SUITE_P(Walks, InAreaWithCameraCases, testing::ValuesIn(CameraCases),
                         [](const testing::TestParamInfo<CameraCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(Walks, LaterLargerAreaWins)
{
    AreaList list;
    AreaListGuard guard{list};
    // The larger box comes second and wins, while in FindCases the smaller one does: the order in
    // the list decides, not the size.
    BuildList(list, {Box({5, 5, 5}, {6, 6, 6}, {2, 2, 2}), Box({0, 0, 0}, {10, 10, 10})});
    EXPECT_EQ(FindArea(list, {5.5, 5.5, 5.5}), list.Head->Next);
}

TEST(Walks, ListWithoutAreasHoldsNothing)
{
    // The lone P line gives a stay point that no area uses. It equals the stay point asked for
    // below, so a walk that looked at stay points alone would wrongly answer true.
    for (const char* text : {"", "# only a comment\r\n", "P (0,0,0)\r\n"}) {
        SCOPED_TRACE(text);
        AreaList list;
        AreaListGuard guard{list};
        ReadAreaText(text, list);
        for (Vec3 point : {Vec3{0, 0, 0}, Vec3{1e38, -1e38, 1e38}}) {
            EXPECT_FALSE(InAreaWithCamera(list, point, {0, 0, 0}));
            EXPECT_EQ(FindArea(list, point), nullptr);
        }
    }
}

// The tail is never tested, whatever it holds.
TEST(Walks, TailIsNeverTested)
{
    AreaList list;
    AreaListGuard guard{list};
    // The tail would match both calls for (5,5,5), as its stay point is (0,0,0) too. (1,1,1) lies
    // in both boxes, and the tail, being last, would win there if it were tested.
    BuildList(list, {Box({0, 0, 0}, {1, 1, 1})}, Box({0, 0, 0}, {10, 10, 10}));
    EXPECT_FALSE(InAreaWithCamera(list, {5, 5, 5}, {0, 0, 0}));
    EXPECT_EQ(FindArea(list, {5, 5, 5}), nullptr);
    EXPECT_EQ(FindArea(list, {1, 1, 1}), list.Head);
}

// The area test comes before the stay point, so a sphere with another stay point still
// does its arithmetic.
TEST(Walks, AreaTestedBeforeStay)
{
    AreaList list;
    AreaListGuard guard{list};
    // The sphere's stay point differs from the one asked for. If that were compared first, the
    // sphere would be passed over and the run would not end.
    BuildList(list, {Sphere({0, 0, 0}, 5, {9, 9, 9})});
    ExpectRangeAbort([&] { InAreaWithCamera(list, {1e20, 0, 0}, {0, 0, 0}); });
}

// InAreaWithCamera stops at its first match; FindArea tests every area.
TEST(Walks, OnlyFindAreaGoesPastAMatch)
{
    AreaList list;
    AreaListGuard guard{list};
    // The box holds the point and has the right stay point, so the first walk ends there. The
    // second goes on to the sphere, where 1e20 squared is out of range.
    BuildList(list, {Box({-1e30, -1e30, -1e30}, {1e30, 1e30, 1e30}, {1, 1, 1}),
                     Sphere({0, 0, 0}, 5, {1, 1, 1})});
    EXPECT_TRUE(InAreaWithCamera(list, {1e20, 0, 0}, {1, 1, 1}));
    ExpectRangeAbort([&] { FindArea(list, {1e20, 0, 0}); });
}

// A million boxes one unit apart on the x axis, a P line before every thousandth.
std::string MillionAreaText()
{
    std::string text;
    // The longest C line has 29 bytes, so the million of them need less than 29 million and the
    // text never has to move as it grows.
    text.reserve(40'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        // A P line holds for the thousand boxes after it: box 123456 belongs to the one with k =
        // 123.
        if (i % 1000 == 0) {
            std::string k = std::to_string(i / 1000);
            text += "P (" + k + ',' + k + ',' + k + ") V (" + k + ",0,0)\r\n";
        }
        std::string x = std::to_string(i);
        // Both corners have the same x, so each box is flat and holds only points with exactly
        // that x.
        text += "C (" + x + ",0,0) (" + x + ",1,1)\r\n";
    }
    return text;
}

TEST(AreaList, MillionAreas)
{
    AreaList list;
    AreaListGuard guard{list};
    ReadAreaText(MillionAreaText(), list);
    // The extra record is the tail.
    EXPECT_EQ(ListRecords(list).size(), 1'000'001u);

    const AreaRecord* area = FindArea(list, {123456, 0.5, 1});
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Coords(area->PointA), Coords({123456, 0, 0}));
    EXPECT_EQ(Coords(area->Stay), Coords({123, 123, 123}));
    EXPECT_EQ(Coords(area->View), Coords({123, 0, 0}));
    // The last box of all, so the walk has to reach the end of the list; 999999 / 1000 gives its
    // stay point, 999.
    area = FindArea(list, {999999, 1, 1});
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Coords(area->Stay), Coords({999, 999, 999}));
    // 5.5 falls between the flat boxes at 5 and 6.
    EXPECT_EQ(FindArea(list, {5.5, 0, 0}), nullptr);
    EXPECT_TRUE(InAreaWithCamera(list, {999999, 0, 0}, {999, 999, 999}));
    // 998 is the stay point of boxes 998000 to 998999, none of which holds this x.
    EXPECT_FALSE(InAreaWithCamera(list, {999999, 0, 0}, {998, 998, 998}));

    // The guard releases the list once more when the test ends, so a release must leave the list
    // empty and must accept an empty one.
    ReleaseAreaList(list);
    EXPECT_EQ(list.Head, nullptr);
}

} // namespace
