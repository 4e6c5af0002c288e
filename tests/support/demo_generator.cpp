// The demo generator. Every choice comes from two seeded sequences, one for the area file
// and one for the LS file, taken in a fixed order, so a plan always gives the same bytes. The
// choices of Boundaries are drawn only with it, so that the plain demos stay as they were.
#include "demo_generator.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr double RoomSize = 512;
constexpr double RoomPitch = 640; // room and gap
constexpr double RoomHeight = 256;
// The level starts at this corner, so that coordinates come with either sign, as in real
// levels; the same for every size of level, so that area files of any size fit one LS file.
constexpr double LevelX = -2048;
constexpr double LevelY = -2048;
constexpr double LevelZ = -128;
constexpr double FloorHeight = LevelZ + 24;

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
struct Random {
    std::uint64_t State = 0;
};

std::uint64_t NextRandom(Random& random)
{
    std::uint64_t z = (random.State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A whole number from 0 to limit - 1.
long RandomBelow(Random& random, long limit)
{
    return static_cast<long>(NextRandom(random) % static_cast<std::uint64_t>(limit));
}

// A number in [low, high), with 24 bits of resolution.
double RandomBetween(Random& random, double low, double high)
{
    double unit = static_cast<double>(NextRandom(random) >> 40) / 16777216.0;
    return low + (high - low) * unit;
}

struct Point {
    double x = 0;
    double y = 0;
    double z = 0;
};

// Output gathered in memory and, when it has a file, written to it in large pieces.
struct Output {
    std::FILE* File = nullptr;
    std::string Pending;
    std::uint64_t Written = 0;
    bool Failed = false;
};

void Flush(Output& out)
{
    if (out.File == nullptr)
        return;
    if (std::fwrite(out.Pending.data(), 1, out.Pending.size(), out.File) != out.Pending.size())
        out.Failed = true;
    out.Written += out.Pending.size();
    out.Pending.clear();
}

std::uint64_t Size(const Output& out)
{
    return out.Written + out.Pending.size();
}

void Put(Output& out, std::string_view text)
{
    out.Pending.append(text);
    if (out.Pending.size() >= (1u << 20))
        Flush(out);
}

void PutNumber(Output& out, double value, int decimals)
{
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                 decimals);
    out.Pending.append(text, written.ptr);
}

void PutWhole(Output& out, long value)
{
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    out.Pending.append(text, written.ptr);
}

void EndLine(Output& out)
{
    Put(out, "\r\n");
}

// The level: rooms on a grid of Columns by Rows, numbered row by row.
struct Level {
    long Rooms = 1;
    long Columns = 1;
    long Rows = 1;
};

Level MakeLevel(long areas)
{
    Level level;
    level.Rooms = areas < 1 ? 1 : areas;
    level.Columns = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(level.Rooms))));
    level.Rows = (level.Rooms + level.Columns - 1) / level.Columns;
    return level;
}

Point RoomCorner(const Level& level, long room)
{
    return Point{LevelX + static_cast<double>(room % level.Columns) * RoomPitch,
                 LevelY + static_cast<double>(room / level.Columns) * RoomPitch, LevelZ};
}

Point RoomCentre(const Level& level, long room)
{
    Point corner = RoomCorner(level, room);
    return Point{corner.x + RoomSize / 2, corner.y + RoomSize / 2, FloorHeight};
}

// A room next to this one on the grid, or the room itself in a level of one room.
long NeighbourRoom(const Level& level, long room, Random& random)
{
    long column = room % level.Columns;
    long row = room / level.Columns;
    for (int attempt = 0; attempt < 16; ++attempt) {
        long c = column, r = row;
        switch (RandomBelow(random, 4)) {
        case 0: ++c; break;
        case 1: --c; break;
        case 2: ++r; break;
        default: --r; break;
        }
        long next = r * level.Columns + c;
        if (c >= 0 && c < level.Columns && r >= 0 && next < level.Rooms)
            return next;
    }
    return room;
}

// --- the area file ---

// A sphere whose radius is a whole multiple of 5 units, so that (3, 4, 0) times a fifth of
// it, from its centre, lies exactly on its surface in decimal.
struct Sphere {
    Point Centre;
    long Radius = 0;
};

struct AreaWriter {
    const DemoPlan& Plan;
    Output& Out;
    Random Dice;
    std::string LastStay; // the triple of the last P line, to give it again
    std::vector<Sphere> Spheres;
};

// A coordinate of the area file: whole units, or with Boundaries whole thousandths near them.
double AreaCoordinate(AreaWriter& areas, double units)
{
    if (!areas.Plan.Boundaries)
        return static_cast<double>(std::lround(units));
    return static_cast<double>(std::lround(units) * 1000 + RandomBelow(areas.Dice, 1001) - 500) /
           1000;
}

std::string TripleText(AreaWriter& areas, const Point& p)
{
    Output text;
    bool parentheses = !areas.Plan.Boundaries || RandomBelow(areas.Dice, 10) != 0;
    if (parentheses)
        Put(text, "(");
    double values[] = {p.x, p.y, p.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0)
            Put(text, ",");
        double value = AreaCoordinate(areas, values[axis]);
        if (areas.Plan.Boundaries)
            PutNumber(text, value, 3);
        else
            PutWhole(text, std::lround(value));
    }
    if (parentheses)
        Put(text, ")");
    return text.Pending;
}

// A P line: the stay point high in a corner of the room, often a view point on the floor.
void PutStayLine(AreaWriter& areas, const Point& corner)
{
    Random& random = areas.Dice;
    Point stay{corner.x + RandomBetween(random, 16, 96), corner.y + RandomBetween(random, 16, 96),
               corner.z + RoomHeight - RandomBetween(random, 16, 64)};
    bool longName = areas.Plan.Boundaries && RandomBelow(random, 7) == 0;
    Put(areas.Out, longName ? "point " : "P ");
    if (areas.Plan.Boundaries && !areas.LastStay.empty() && RandomBelow(random, 4) == 0)
        Put(areas.Out, areas.LastStay); // the same camera written again
    else {
        areas.LastStay = TripleText(areas, stay);
        Put(areas.Out, areas.LastStay);
    }
    if (RandomBelow(random, 3) != 0) {
        Point view{corner.x + RandomBetween(random, 128, 384),
                   corner.y + RandomBetween(random, 128, 384), corner.z};
        Put(areas.Out, RandomBelow(random, 4) == 0 ? " view " : " V ");
        Put(areas.Out, TripleText(areas, view));
    }
    EndLine(areas.Out);
}

void PutSphere(AreaWriter& areas, const Point& corner)
{
    Output& out = areas.Out;
    Point centre{corner.x + RoomSize / 2, corner.y + RoomSize / 2, corner.z + RoomHeight / 2};
    Put(out, RandomBelow(areas.Dice, 2) ? "O " : "orb ");
    long radius = 200 + RandomBelow(areas.Dice, 120);
    if (!areas.Plan.Boundaries) {
        Put(out, TripleText(areas, centre));
        Put(out, " ");
        PutWhole(out, radius);
        return;
    }
    radius -= radius % 5;
    Point exact{AreaCoordinate(areas, centre.x), AreaCoordinate(areas, centre.y),
                AreaCoordinate(areas, centre.z)};
    PutNumber(out, exact.x, 3);
    Put(out, ",");
    PutNumber(out, exact.y, 3);
    Put(out, ",");
    PutNumber(out, exact.z, 3);
    Put(out, " ");
    PutWhole(out, radius);
    areas.Spheres.push_back({exact, radius});
}

void PutBox(AreaWriter& areas, const Point& low, const Point& high)
{
    // The corners in either order: the reader sorts them.
    bool turned = RandomBelow(areas.Dice, 2) != 0;
    Put(areas.Out, TripleText(areas, turned ? low : high));
    Put(areas.Out, " ");
    Put(areas.Out, TripleText(areas, turned ? high : low));
}

// With Boundaries: now and then a box from the middle of a room to the middle of the next,
// across the gap, which the player enters from either room.
void PutAcrossRooms(AreaWriter& areas, const Point& corner)
{
    if (!areas.Plan.Boundaries || RandomBelow(areas.Dice, 8) != 0)
        return;
    if (RandomBelow(areas.Dice, 2) == 0)
        PutStayLine(areas, corner);
    Point low{corner.x + RoomSize / 2, corner.y + RoomSize / 4, corner.z};
    Point high{corner.x + RoomSize / 2 + RoomPitch, corner.y + RoomSize * 3 / 4,
               corner.z + RoomHeight / 2};
    Put(areas.Out, RandomBelow(areas.Dice, 5) ? "C " : "cube ");
    PutBox(areas, low, high);
    EndLine(areas.Out);
}

void WriteAreaFile(AreaWriter& areas, const Level& level)
{
    const DemoPlan& plan = areas.Plan;
    Output& out = areas.Out;
    Random& random = areas.Dice;
    Put(out, "# Generated level of ");
    PutWhole(out, level.Rooms);
    Put(out, " rooms, seed ");
    PutWhole(out, static_cast<long>(plan.Seed));
    EndLine(out);
    EndLine(out);
    long written = 0;
    for (long room = 0; written < plan.Areas; ++room) {
        Point corner = RoomCorner(level, room % level.Rooms);
        if (RandomBelow(random, 8) == 0) {
            Put(out, "# room ");
            PutWhole(out, room);
            EndLine(out);
        }
        // About one room in three shares the camera of the room before it.
        if (room == 0 || RandomBelow(random, 3) != 0)
            PutStayLine(areas, corner);
        if (RandomBelow(random, 4) == 0)
            PutSphere(areas, corner);
        else {
            Point far{corner.x + RoomSize, corner.y + RoomSize, corner.z + RoomHeight};
            Put(out, RandomBelow(random, 5) ? "C " : "cube ");
            PutBox(areas, corner, far);
        }
        EndLine(out);
        ++written;
        // Now and then an alcove inside the room with a camera of its own.
        if (written < plan.Areas && RandomBelow(random, 10) == 0) {
            PutStayLine(areas, corner);
            Point low{corner.x + 32, corner.y + 32, corner.z};
            Point high{corner.x + 160, corner.y + 160, corner.z + 128};
            Put(out, "C ");
            Put(out, TripleText(areas, low));
            Put(out, " ");
            Put(out, TripleText(areas, high));
            EndLine(out);
            ++written;
        }
        PutAcrossRooms(areas, corner);
        if (RandomBelow(random, 16) == 0)
            EndLine(out);
        if (plan.Fault == DemoFault::UnknownAreaInstruction && room == plan.Areas / 2)
            Put(out, "Xylophone (1,2,3)\r\n");
    }
}

// --- the LS file ---

struct Walker {
    Point Position;
    long TargetRoom = 0;
    double Speed = 12;
};

struct Wanderer {
    Point Position;
    Point Velocity;
    int Frame = 0;
    int Model = 0;
};

struct Projectile {
    bool Flying = false;
    long Entity = 0;
    bool Grenade = false;
    int BlocksLeft = 0;
    Point Position;
    Point Velocity;
    int ModelLine = 0; // with Boundaries: 0 the usual line, 1 one ending in ";", 2 none
};

struct Demo {
    const DemoPlan& Plan;
    const std::vector<Sphere>& Spheres;
    Level Map;
    Random Dice;
    Walker Focus;
    std::vector<Wanderer> Others;
    std::vector<Projectile> Shots;
    long NextShot = 0;
    double Width = 0;  // of the level, in x
    double Depth = 0;  // in y
    int Present = 40;  // other entities in the current block
    double Time = 0;
    std::int64_t Microseconds = 0; // the time, with Boundaries
    Projectile* Reserved = nullptr; // the shot the focus entity fires in this block
};

constexpr const char* Models[] = {
    "  model \"progs/player.mdl\"", "  model \"progs/h_player.mdl\"",
    "  model \"progs/armor.mdl\"",  "  model \"progs/backpack.mdl\"",
    "  model \"maps/b_bh25.bsp\"",  "  model \"progs/g_rock2.mdl\"",
};

void PutCoordinate(Output& out, const char* name, double value)
{
    Put(out, name);
    PutNumber(out, value, 6);
    Put(out, ";\r\n");
}

void PutOrigin(Output& out, const Point& p, bool withZ)
{
    PutCoordinate(out, "  origin_x ", p.x);
    PutCoordinate(out, "  origin_y ", p.y);
    if (withZ)
        PutCoordinate(out, "  origin_z ", p.z);
}

void PutEntityLine(Output& out, long entity)
{
    Put(out, "  entity ");
    PutWhole(out, entity);
    Put(out, ";\r\n");
}

double WholeThousandths(double value)
{
    return static_cast<double>(std::llround(value * 1000)) / 1000;
}

// A point exactly 5 * fifth units from centre: (3, 4, 0), (0, 3, 4) or (4, 0, 3) times fifth,
// each component with either sign; in whole thousandths when centre is.
Point Offset(Random& random, const Point& centre, double fifth)
{
    double step[3] = {3 * fifth, 4 * fifth, 0};
    long turn = RandomBelow(random, 3);
    double d[3];
    for (int axis = 0; axis < 3; ++axis)
        d[axis] = step[(axis + turn) % 3] * (RandomBelow(random, 2) ? 1 : -1);
    return {WholeThousandths(centre.x + d[0]), WholeThousandths(centre.y + d[1]),
            WholeThousandths(centre.z + d[2])};
}

// Steps the focus entity towards the centre of its target room, through the gaps between rooms.
void MoveFocus(Demo& demo)
{
    Walker& focus = demo.Focus;
    Point target = RoomCentre(demo.Map, focus.TargetRoom);
    double dx = target.x - focus.Position.x;
    double dy = target.y - focus.Position.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= focus.Speed) {
        focus.Position.x = target.x;
        focus.Position.y = target.y;
        focus.TargetRoom = NeighbourRoom(demo.Map, focus.TargetRoom, demo.Dice);
        focus.Speed = RandomBetween(demo.Dice, 6, 24);
        return;
    }
    focus.Position.x += dx / distance * focus.Speed;
    focus.Position.y += dy / distance * focus.Speed;
    focus.Position.z = FloorHeight + RandomBetween(demo.Dice, -0.5, 0.5);
}

// With Boundaries the focus entity stands on whole thousandths, and now and then exactly on
// the surface of a sphere, for this block.
Point FocusShown(Demo& demo)
{
    Point shown = demo.Focus.Position;
    if (!demo.Plan.Boundaries)
        return shown;
    if (!demo.Spheres.empty() && RandomBelow(demo.Dice, 30) == 0) {
        const Sphere& sphere = demo.Spheres[static_cast<std::size_t>(
            RandomBelow(demo.Dice, static_cast<long>(demo.Spheres.size())))];
        return Offset(demo.Dice, sphere.Centre, static_cast<double>(sphere.Radius) / 5);
    }
    return {WholeThousandths(shown.x), WholeThousandths(shown.y), WholeThousandths(shown.z)};
}

Projectile* FreeShot(Demo& demo)
{
    for (Projectile& shot : demo.Shots)
        if (!shot.Flying && &shot != demo.Reserved)
            return &shot;
    return nullptr;
}

void FireShot(Demo& demo, Projectile& shot, const Point& from)
{
    Random& dice = demo.Dice;
    double angle = RandomBetween(dice, 0, 6.283185307179586);
    double distance = RandomBetween(dice, 16, 64);
    double speed = RandomBetween(dice, 40, 90);
    shot.Flying = true;
    shot.Entity = FirstProjectileEntity + demo.NextShot;
    demo.NextShot = (demo.NextShot + 1) % ProjectileEntities;
    shot.Grenade = RandomBelow(dice, 3) == 0;
    shot.BlocksLeft = static_cast<int>(3 + RandomBelow(dice, 8));
    shot.Position = Point{from.x + std::cos(angle) * distance, from.y + std::sin(angle) * distance,
                          from.z + 22};
    shot.Velocity = Point{std::cos(angle) * speed, std::sin(angle) * speed,
                          shot.Grenade ? 20.0 : 0.0};
    shot.ModelLine = 0;
    if (demo.Plan.Boundaries) {
        // Exactly 100 units away, where the tracking distance decides.
        if (RandomBelow(dice, 10) < 3)
            shot.Position = Offset(dice, from, 20);
        long model = RandomBelow(dice, 20);
        shot.ModelLine = model == 0 ? 1 : model == 1 ? 2 : 0;
    }
}

void PutFocusRecord(Output& out, Demo& demo, const Point& shown, bool fired)
{
    Put(out, " updateentity {\r\n");
    // Now and then, with Boundaries, the number is written so that it does not name the
    // focus entity.
    if (demo.Plan.Boundaries && RandomBelow(demo.Dice, 100) == 0)
        Put(out, "  entity 01;\r\n");
    else
        PutEntityLine(out, 1);
    PutOrigin(out, shown, true);
    if (RandomBelow(demo.Dice, 4) == 0) {
        PutCoordinate(out, "  angles_y ", RandomBetween(demo.Dice, 0, 360));
    }
    Put(out, "  frame ");
    // Never 107 unless it fired, and never a number that begins with 107 but with
    // Boundaries, which now and then writes 1070.
    long frame = fired ? 107 : RandomBelow(demo.Dice, 100);
    if (!fired && demo.Plan.Boundaries && RandomBelow(demo.Dice, 50) == 0)
        frame = 1070;
    PutWhole(out, frame);
    Put(out, ";\r\n");
    Put(out, " }\r\n");
}

void PutShotRecord(Output& out, Projectile& shot)
{
    Put(out, " updateentity {\r\n");
    PutEntityLine(out, shot.Entity);
    PutOrigin(out, shot.Position, true);
    const char* model = shot.Grenade ? "  model progs/grenade.mdl" : "  model progs/missile.mdl";
    if (shot.ModelLine != 2) {
        Put(out, model);
        Put(out, shot.ModelLine == 1 ? ";\r\n" : "\r\n");
    }
    Put(out, " }\r\n");
    shot.Position.x += shot.Velocity.x;
    shot.Position.y += shot.Velocity.y;
    shot.Position.z += shot.Velocity.z;
    shot.Velocity.z -= 8;
    if (--shot.BlocksLeft == 0)
        shot.Flying = false;
}

void PutOtherRecord(Output& out, Demo& demo, long index)
{
    Wanderer& other = demo.Others[static_cast<std::size_t>(index)];
    Random& dice = demo.Dice;
    other.Position.x += other.Velocity.x;
    other.Position.y += other.Velocity.y;
    // Walls at the level's edges turn the wanderers back.
    if (other.Position.x < LevelX || other.Position.x > LevelX + demo.Width)
        other.Velocity.x = -other.Velocity.x;
    if (other.Position.y < LevelY || other.Position.y > LevelY + demo.Depth)
        other.Velocity.y = -other.Velocity.y;
    if (RandomBelow(dice, 20) == 0)
        other.Velocity = Point{RandomBetween(dice, -16, 16), RandomBetween(dice, -16, 16), 0};
    // With Boundaries entity 2 fires too, for runs that follow it.
    Projectile* shot = nullptr;
    if (demo.Plan.Boundaries && index == 0 && RandomBelow(dice, 25) == 0)
        shot = FreeShot(demo);
    Put(out, " updateentity {\r\n");
    PutEntityLine(out, index + 2);
    PutOrigin(out, other.Position, RandomBelow(dice, 6) != 0);
    if (RandomBelow(dice, 3) == 0)
        PutCoordinate(out, "  angles_y ", RandomBetween(dice, 0, 360));
    other.Frame = (other.Frame + 1) % 100;
    Put(out, "  frame ");
    PutWhole(out, shot ? 107 : other.Frame);
    Put(out, ";\r\n");
    Put(out, Models[other.Model]);
    Put(out, "\r\n");
    Put(out, " }\r\n");
    if (shot) {
        FireShot(demo, *shot, other.Position);
        PutShotRecord(out, *shot);
    }
}

void PutTimeLine(Output& out, Demo& demo, bool first)
{
    if (!demo.Plan.Boundaries) {
        Put(out, " time ");
        PutNumber(out, demo.Time, 6);
        Put(out, ";\r\n");
        return;
    }
    // The first block has no time line, so the camera cannot cut there yet; a few others
    // have none either.
    if (first || RandomBelow(demo.Dice, 25) == 0)
        return;
    std::int64_t minutes = demo.Microseconds / 60000000;
    std::int64_t rest = demo.Microseconds % 60000000;
    char text[64];
    if (minutes > 0 && RandomBelow(demo.Dice, 7) == 0)
        std::snprintf(text, sizeof text, " time %lld:%02lld.%06lld;\r\n",
                      static_cast<long long>(minutes), static_cast<long long>(rest / 1000000),
                      static_cast<long long>(rest % 1000000));
    else
        std::snprintf(text, sizeof text, " time %lld.%06lld;\r\n",
                      static_cast<long long>(demo.Microseconds / 1000000),
                      static_cast<long long>(demo.Microseconds % 1000000));
    Put(out, text);
}

void NextTime(Demo& demo)
{
    if (demo.Plan.Boundaries)
        // Steps of whole hundredths, so that block times meet the ends of tracking times.
        demo.Microseconds += 10000 * (2 + RandomBelow(demo.Dice, 14));
    else
        demo.Time += RandomBetween(demo.Dice, 0.013, 0.1);
}

// Records that stand for a planted fault.
void PutFaultRecord(Output& out, const Demo& demo, std::uint64_t block)
{
    DemoFault fault = demo.Plan.Fault;
    if (fault == DemoFault::BadCoordinate && block == demo.Plan.Blocks * 2 / 3)
        Put(out, " updateentity {\r\n  entity 5;\r\n  origin_y 12,5;\r\n }\r\n");
    if (fault == DemoFault::CoordinateTooLarge && block == demo.Plan.Blocks / 2)
        Put(out, " updateentity {\r\n  entity 6;\r\n  origin_x 1e30;\r\n }\r\n");
}

// Answers false when the block ends the file inside a record.
bool PutBlock(Output& out, Demo& demo, std::uint64_t block)
{
    Random& dice = demo.Dice;
    MoveFocus(demo);
    bool fired = false;
    Projectile* shot = nullptr;
    demo.Reserved = nullptr;
    // With Boundaries the focus entity fires more often, for more tracking to compare.
    long firing = demo.Plan.Boundaries ? 10 : 40;
    if (RandomBelow(dice, firing) == 0 && (shot = FreeShot(demo)) != nullptr)
        fired = true;
    demo.Reserved = shot;

    Put(out, "block {\r\n");
    PutTimeLine(out, demo, block == 0);
    if (demo.Plan.Fault == DemoFault::EndsInsideRecord && block + 1 == demo.Plan.Blocks) {
        Put(out, " updateentity {\r\n  entity 1;\r\n");
        return false;
    }
    PutFaultRecord(out, demo, block);
    if (RandomBelow(dice, 50) == 0)
        Put(out, " sound 3 12 0.800000;\r\n");
    Point shown = FocusShown(demo);
    // With Boundaries the focus record may come anywhere among the others.
    long focusAt = demo.Plan.Boundaries ? RandomBelow(dice, demo.Present + 1) : 0;
    auto putFocus = [&] {
        PutFocusRecord(out, demo, shown, fired);
        if (fired)
            FireShot(demo, *shot, shown);
    };
    if (focusAt == 0)
        putFocus();

    int low = demo.Plan.Others / 3;
    demo.Present += static_cast<int>(RandomBelow(dice, 7)) - 3;
    if (demo.Present < low)
        demo.Present = low;
    if (demo.Present > demo.Plan.Others)
        demo.Present = demo.Plan.Others;
    // The new shot right after the focus entity's record, the others among the wanderers.
    if (fired && focusAt == 0)
        PutShotRecord(out, *shot);
    // A block without wanderers has the flying shots right after the focus entity's record.
    long shotsAt = demo.Present > 0 ? RandomBelow(dice, demo.Present) : -1;
    if (shotsAt < 0)
        for (Projectile& other : demo.Shots)
            if (other.Flying && &other != shot)
                PutShotRecord(out, other);
    for (long index = 0; index < demo.Present; ++index) {
        if (index == shotsAt)
            for (Projectile& other : demo.Shots)
                if (other.Flying && &other != shot)
                    PutShotRecord(out, other);
        if (focusAt != 0 && index + 1 == focusAt) {
            putFocus();
            if (fired)
                PutShotRecord(out, *shot);
        }
        PutOtherRecord(out, demo, index);
    }
    Put(out, "}\r\n");
    if (demo.Plan.Boundaries && RandomBelow(dice, 33) == 0)
        Put(out, "// between blocks\r\n");
    NextTime(demo);
    return true;
}

void StartDemo(Demo& demo)
{
    const DemoPlan& plan = demo.Plan;
    demo.Map = MakeLevel(plan.Areas);
    demo.Dice.State = plan.Seed * 2654435761u + 12345;
    demo.Focus.Position = RoomCentre(demo.Map, 0);
    demo.Focus.TargetRoom = NeighbourRoom(demo.Map, 0, demo.Dice);
    demo.Width = static_cast<double>(demo.Map.Columns) * RoomPitch;
    demo.Depth = static_cast<double>(demo.Map.Rows) * RoomPitch;
    demo.Present = plan.Others * 2 / 3;
    demo.Others.resize(static_cast<std::size_t>(plan.Others));
    for (Wanderer& other : demo.Others) {
        other.Position = Point{RandomBetween(demo.Dice, LevelX, LevelX + demo.Width),
                               RandomBetween(demo.Dice, LevelY, LevelY + demo.Depth),
                               FloorHeight};
        other.Velocity =
            Point{RandomBetween(demo.Dice, -16, 16), RandomBetween(demo.Dice, -16, 16), 0};
        other.Frame = static_cast<int>(RandomBelow(demo.Dice, 100));
        other.Model = static_cast<int>(RandomBelow(demo.Dice, std::size(Models)));
    }
    demo.Shots.resize(8);
}

void WriteLsFile(Demo& demo, Output& out)
{
    const DemoPlan& plan = demo.Plan;
    StartDemo(demo);
    Put(out, "// demo generated by lensmith-demogen, seed ");
    PutWhole(out, static_cast<long>(plan.Seed));
    Put(out, "\r\nserverversion 15;\r\nmodellist {\r\n \"progs/player.mdl\"\r\n}\r\n");
    if (plan.Boundaries)
        Put(out, " time 99.000000;\r\n"); // before the first block: never read
    for (std::uint64_t block = 0;
         plan.TargetBytes > 0 ? Size(out) < plan.TargetBytes : block < plan.Blocks; ++block)
        if (!PutBlock(out, demo, block))
            break;
}

void Generate(const DemoPlan& plan, Output& areaFile, Output& lsFile)
{
    Level level = MakeLevel(plan.Areas);
    AreaWriter areas{plan, areaFile, Random{plan.Seed * 0x2545F4914F6CDD1Dull + 99}, {}, {}};
    WriteAreaFile(areas, level);
    Demo demo{plan, areas.Spheres, {}, {}, {}, {}, {}, 0, 0, 0, 40, 0, 0, nullptr};
    WriteLsFile(demo, lsFile);
}

} // namespace

GeneratedDemo GenerateDemo(const DemoPlan& plan)
{
    Output areas;
    Output ls;
    Generate(plan, areas, ls);
    return {std::move(areas.Pending), std::move(ls.Pending)};
}

bool WriteDemo(const DemoPlan& plan, std::FILE* areaFile, std::FILE* lsFile)
{
    Output areas{areaFile, {}, 0, false};
    Output ls{lsFile, {}, 0, false};
    Generate(plan, areas, ls);
    Flush(areas);
    Flush(ls);
    return !areas.Failed && !ls.Failed;
}
