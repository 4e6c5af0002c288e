// The demo generator. Every choice comes from one seeded sequence, taken in a fixed order, so
// a plan always gives the same bytes. Coordinates are whole thousandths of a unit written as
// decimals, which a double mostly cannot hold exactly, and the demo seeks out the boundaries
// where rounding decides: players land on sphere surfaces, projectiles start exactly 100
// units from the player, and block times fall exactly at the end of a tracking time.
#include "demo_generator.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

struct RandomSequence {
    std::uint64_t State;
};

// splitmix64: small, and the same on every machine.
std::uint64_t NextRandom(RandomSequence& random)
{
    std::uint64_t z = (random.State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A whole number from low to high, both included.
std::int64_t Between(RandomSequence& random, std::int64_t low, std::int64_t high)
{
    auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(NextRandom(random) % span);
}

bool Chance(RandomSequence& random, int percent)
{
    return Between(random, 1, 100) <= percent;
}

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t z = 0;
};

// The players walk on a wide, flat stretch of level; the areas lie across it.
constexpr std::int64_t Reach = 1900000;
constexpr std::int64_t Height = 150000;

Point RandomPoint(RandomSequence& random)
{
    return {Between(random, -Reach, Reach), Between(random, -Reach, Reach),
            Between(random, -Height, Height)};
}

Point Near(RandomSequence& random, const Point& centre, std::int64_t distance)
{
    return {centre.x + Between(random, -distance, distance),
            centre.y + Between(random, -distance, distance),
            centre.z + Between(random, -distance, distance)};
}

// A point exactly 5 * fifth from centre: a multiple of (3, 4, 0), (0, 3, 4) or (4, 0, 3),
// each component with either sign.
Point Offset(RandomSequence& random, const Point& centre, std::int64_t fifth)
{
    std::int64_t step[3] = {3 * fifth, 4 * fifth, 0};
    std::int64_t turn = Between(random, 0, 2);
    std::int64_t d[3];
    for (int axis = 0; axis < 3; ++axis)
        d[axis] = step[(axis + turn) % 3] * (Chance(random, 50) ? 1 : -1);
    return {centre.x + d[0], centre.y + d[1], centre.z + d[2]};
}

void Line(std::string& out, std::string_view text)
{
    out += text;
    out += "\r\n";
}

std::string Digits(std::int64_t value, std::size_t width)
{
    std::string text = std::to_string(value);
    return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

// thousandths written with decimals (3 or more) places.
std::string Decimal(std::int64_t thousandths, int decimals)
{
    std::int64_t magnitude = thousandths < 0 ? -thousandths : thousandths;
    std::string text = thousandths < 0 ? "-" : "";
    text += std::to_string(magnitude / 1000) + "." + Digits(magnitude % 1000, 3);
    return text + std::string(static_cast<std::size_t>(decimals - 3), '0');
}

std::string Triple(RandomSequence& random, const Point& p)
{
    std::string text = Decimal(p.x, 3) + "," + Decimal(p.y, 3) + "," + Decimal(p.z, 3);
    return Chance(random, 90) ? "(" + text + ")" : text;
}

// A sphere whose radius is a whole multiple of 5 units, so that (3, 4, 0) times a fifth of
// it lies exactly on its surface in decimal.
struct Sphere {
    Point Centre;
    std::int64_t Radius = 0;
};

std::string GenerateAreaFile(RandomSequence& random, const DemoPlan& plan,
                             std::vector<Sphere>& spheres)
{
    std::string out;
    Line(out, "# generated level");
    std::vector<Point> stays;
    std::vector<Point> centres;
    for (int area = 0; area < plan.Areas; ++area) {
        if (area == 0 || Chance(random, 40)) {
            // Some stay points are used again, so that areas share a camera.
            Point stay = RandomPoint(random);
            if (!stays.empty() && Chance(random, 25))
                stay = stays[static_cast<std::size_t>(Between(random, 0, stays.size() - 1))];
            stays.push_back(stay);
            std::string line = Chance(random, 85) ? "P " : "point ";
            line += Triple(random, stay);
            if (Chance(random, 70)) {
                line += Chance(random, 85) ? " V " : " view ";
                line += Triple(random, RandomPoint(random));
            }
            Line(out, line);
        }
        // Some areas lie in or across earlier ones.
        Point centre = RandomPoint(random);
        if (!centres.empty() && Chance(random, 40))
            centre = Near(random,
                          centres[static_cast<std::size_t>(Between(random, 0, centres.size() - 1))],
                          300000);
        centres.push_back(centre);
        if (Chance(random, 55)) {
            Point half{Between(random, 50000, 500000), Between(random, 50000, 500000),
                       Between(random, 100000, 400000)};
            Point a{centre.x - half.x, centre.y - half.y, centre.z - half.z};
            Point b{centre.x + half.x, centre.y + half.y, centre.z + half.z};
            // Corners in any order on each axis: the reader sorts them.
            if (Chance(random, 50))
                std::swap(a.x, b.x);
            if (Chance(random, 50))
                std::swap(a.z, b.z);
            std::string line = Chance(random, 85) ? "C " : "cube ";
            line += Triple(random, a);
            line += " " + Triple(random, b);
            Line(out, line);
        } else {
            std::int64_t radius = Between(random, 60000, 500000);
            if (Chance(random, 50)) {
                radius -= radius % 5000;
                spheres.push_back({centre, radius});
            }
            std::string line = Chance(random, 85) ? "O " : "orb ";
            line += Triple(random, centre);
            line += " " + Decimal(radius, 3);
            Line(out, line);
        }
        if (Chance(random, 10))
            Line(out, "# area " + std::to_string(area + 1));
        if (Chance(random, 5))
            Line(out, "");
        if (plan.Fault == DemoFault::UnknownAreaInstruction && area == plan.Areas / 2)
            Line(out, "Xylophone (1,2,3)");
    }
    return out;
}

// Anything that moves: the players, other entities and projectiles.
struct Mover {
    int Entity = 0;
    Point Position;
    Point Velocity;
    int LifeLeft = 0; // projectiles only: blocks still to fly
    std::string Model;
};

void Move(RandomSequence& random, Mover& mover, bool turns)
{
    if (turns && Chance(random, 8))
        mover.Velocity = {Between(random, -40000, 40000), Between(random, -40000, 40000),
                          Between(random, -3000, 3000)};
    mover.Position.x += mover.Velocity.x;
    mover.Position.y += mover.Velocity.y;
    mover.Position.z += mover.Velocity.z;
    // Players turn back at the edge of the level.
    if (turns) {
        if (mover.Position.x < -Reach || mover.Position.x > Reach)
            mover.Velocity.x = -mover.Velocity.x;
        if (mover.Position.y < -Reach || mover.Position.y > Reach)
            mover.Velocity.y = -mover.Velocity.y;
        if (mover.Position.z < -Height || mover.Position.z > Height)
            mover.Velocity.z = -mover.Velocity.z;
    }
}

// A coordinate line now and then left out, as demos leave out what did not change.
void WriteOrigin(RandomSequence& random, std::string& out, const Point& p, int percent)
{
    if (Chance(random, percent))
        Line(out, "  origin_x " + Decimal(p.x, 6) + ";");
    if (Chance(random, percent))
        Line(out, "  origin_y " + Decimal(p.y, 6) + ";");
    if (Chance(random, percent))
        Line(out, "  origin_z " + Decimal(p.z, 6) + ";");
}

std::string TimeLine(RandomSequence& random, std::int64_t microseconds)
{
    std::int64_t minutes = microseconds / 60000000;
    std::int64_t rest = microseconds % 60000000;
    if (minutes > 0 && Chance(random, 15))
        return " time " + std::to_string(minutes) + ":" + Digits(rest / 1000000, 2) + "." +
               Digits(rest % 1000000, 6) + ";";
    std::int64_t whole = microseconds / 1000000;
    return " time " + std::to_string(whole) + "." + Digits(microseconds % 1000000, 6) + ";";
}

struct DemoWriter {
    RandomSequence& Random;
    const DemoPlan& Plan;
    const std::vector<Sphere>& Spheres;
    std::string Out;
    std::vector<Mover> Players;
    std::vector<Mover> Others;
    std::vector<Mover> Projectiles;
    int NextProjectile = 100;
};

void WriteProjectileRecord(DemoWriter& demo, const Mover& projectile)
{
    RandomSequence& random = demo.Random;
    Line(demo.Out, " updateentity {");
    Line(demo.Out, "  entity " + std::to_string(projectile.Entity) + ";");
    WriteOrigin(random, demo.Out, projectile.Position, 97);
    // A model line that does not end in the name, or none, does not make a projectile.
    if (Chance(random, 90))
        Line(demo.Out, "  model " + projectile.Model);
    else if (Chance(random, 50))
        Line(demo.Out, "  model " + projectile.Model + ";");
    Line(demo.Out, " }");
}

void Fire(DemoWriter& demo, const Mover& player)
{
    RandomSequence& random = demo.Random;
    Mover projectile;
    projectile.Entity = demo.NextProjectile;
    demo.NextProjectile = demo.NextProjectile == 400 ? 100 : demo.NextProjectile + 1;
    // From right beside the player to a little beyond 100 units away, or exactly 100.
    projectile.Position = Near(random, player.Position, 80000);
    if (Chance(random, 30))
        projectile.Position = Offset(random, player.Position, 20000);
    projectile.Velocity = {Between(random, -250000, 250000), Between(random, -250000, 250000),
                           Between(random, -20000, 20000)};
    projectile.LifeLeft = static_cast<int>(Between(random, 3, 40));
    projectile.Model = Chance(random, 60) ? "progs/missile.mdl" : "progs/grenade.mdl";
    WriteProjectileRecord(demo, projectile);
    demo.Projectiles.push_back(projectile);
}

void WritePlayerRecord(DemoWriter& demo, const Mover& player)
{
    RandomSequence& random = demo.Random;
    Line(demo.Out, " updateentity {");
    // Now and then the number is written so that it does not name the focus entity.
    std::string number = std::to_string(player.Entity);
    Line(demo.Out, "  entity " + (Chance(random, 1) ? "0" + number : number) + ";");
    WriteOrigin(random, demo.Out, player.Position, 97);
    if (Chance(random, 10))
        Line(demo.Out, "  angles 0.000000 " + Decimal(Between(random, 0, 360000), 6) + " 0.000000;");
    bool fires = Chance(random, 7);
    std::int64_t frame = fires ? 107 : Between(random, 0, 120);
    if (!fires && Chance(random, 2))
        frame = 1070;
    Line(demo.Out, "  frame " + std::to_string(frame) + ";");
    Line(demo.Out, "  model \"" + player.Model + "\"");
    Line(demo.Out, " }");
    if (fires)
        Fire(demo, player);
}

void WriteOtherRecord(DemoWriter& demo, const Mover& other)
{
    RandomSequence& random = demo.Random;
    Line(demo.Out, " updateentity {");
    Line(demo.Out, "  entity " + std::to_string(other.Entity) + ";");
    WriteOrigin(random, demo.Out, other.Position, 80);
    if (Chance(random, 20))
        Line(demo.Out, "  skin 0;");
    Line(demo.Out, "  model \"" + other.Model + "\"");
    Line(demo.Out, " }");
}

// Records that stand for a planted fault.
void WriteFaultRecord(DemoWriter& demo, int block)
{
    DemoFault fault = demo.Plan.Fault;
    if (fault == DemoFault::BadCoordinate && block == demo.Plan.Blocks * 2 / 3) {
        Line(demo.Out, " updateentity {");
        Line(demo.Out, "  entity 5;");
        Line(demo.Out, "  origin_y 12,5;");
        Line(demo.Out, " }");
    }
    if (fault == DemoFault::CoordinateTooLarge && block == demo.Plan.Blocks / 2) {
        Line(demo.Out, " updateentity {");
        Line(demo.Out, "  entity 6;");
        Line(demo.Out, "  origin_x 1e30;");
        Line(demo.Out, " }");
    }
}

// The records of one block in a shuffled order: -1 and -2 for the players, 0 on for others,
// 1000 on for projectiles.
std::vector<int> RecordOrder(DemoWriter& demo)
{
    RandomSequence& random = demo.Random;
    std::vector<int> order;
    if (Chance(random, 92))
        order.push_back(-1);
    if (Chance(random, 85))
        order.push_back(-2);
    for (int i = 0; i < static_cast<int>(demo.Others.size()); ++i)
        if (Chance(random, 30))
            order.push_back(i);
    for (int i = 0; i < static_cast<int>(demo.Projectiles.size()); ++i)
        if (Chance(random, 95))
            order.push_back(1000 + i);
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(Between(random, 0, i - 1))]);
    return order;
}

void MoveEverything(DemoWriter& demo)
{
    for (Mover& player : demo.Players) {
        Move(demo.Random, player, true);
        // Now and then a player lands right on the surface of a sphere.
        if (!demo.Spheres.empty() && Chance(demo.Random, 3)) {
            const Sphere& sphere = demo.Spheres[static_cast<std::size_t>(
                Between(demo.Random, 0, demo.Spheres.size() - 1))];
            player.Position = Offset(demo.Random, sphere.Centre, sphere.Radius / 5);
        }
    }
    for (Mover& other : demo.Others)
        Move(demo.Random, other, true);
    std::vector<Mover> flying;
    for (Mover& projectile : demo.Projectiles) {
        Move(demo.Random, projectile, false);
        if (--projectile.LifeLeft > 0)
            flying.push_back(projectile);
    }
    demo.Projectiles = std::move(flying);
}

std::string GenerateLsFile(RandomSequence& random, const DemoPlan& plan,
                           const std::vector<Sphere>& spheres)
{
    DemoWriter demo{random, plan, spheres, {}, {}, {}, {}};
    for (int entity = 1; entity <= 9; ++entity) {
        Mover mover;
        mover.Entity = entity;
        mover.Position = RandomPoint(random);
        mover.Velocity = {Between(random, -40000, 40000), Between(random, -40000, 40000), 0};
        mover.Model = entity <= 4 ? "progs/player.mdl" : "progs/armor.mdl";
        (entity <= 2 ? demo.Players : demo.Others).push_back(mover);
    }
    Line(demo.Out, "// generated demo");
    Line(demo.Out, "serverversion 15;");
    Line(demo.Out, " time 99.000000;"); // before the first block: never read
    Line(demo.Out, "block {");

    std::int64_t microseconds = Between(random, 0, 3000000);
    for (int block = 0; block < plan.Blocks; ++block) {
        bool last = block == plan.Blocks - 1;
        if (block > 0)
            Line(demo.Out, "block {");
        // The first block has no time line, so the camera cannot cut there yet.
        if (block > 0 && Chance(random, 96)) {
            // Steps of whole hundredths, so that block times meet the ends of tracking times.
            microseconds += 10000 * Between(random, 2, 15);
            Line(demo.Out, TimeLine(random, microseconds));
        }
        if (last && plan.Fault == DemoFault::EndsInsideRecord) {
            Line(demo.Out, " updateentity {");
            Line(demo.Out, "  entity 1;");
            return demo.Out;
        }
        WriteFaultRecord(demo, block);
        // Fired projectiles join the list while it is walked: walk a copy.
        std::vector<Mover> projectiles = demo.Projectiles;
        for (int record : RecordOrder(demo)) {
            if (record < 0)
                WritePlayerRecord(demo, demo.Players[static_cast<std::size_t>(-record - 1)]);
            else if (record < 1000)
                WriteOtherRecord(demo, demo.Others[static_cast<std::size_t>(record)]);
            else
                WriteProjectileRecord(demo, projectiles[static_cast<std::size_t>(record - 1000)]);
        }
        Line(demo.Out, "}");
        if (Chance(random, 3))
            Line(demo.Out, "// between blocks");
        MoveEverything(demo);
    }
    return demo.Out;
}

} // namespace

GeneratedDemo GenerateDemo(const DemoPlan& plan)
{
    RandomSequence random{plan.Seed};
    GeneratedDemo demo;
    std::vector<Sphere> spheres;
    demo.AreaFile = GenerateAreaFile(random, plan, spheres);
    demo.LsFile = GenerateLsFile(random, plan, spheres);
    return demo;
}
