// The walked level: the rooms lie along a winding row, each joined to the next by a corridor
// of 128 across; the focus entity walks a random route up and down the row.
#include "walked_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Dice {
    std::uint64_t State;
};

double Roll(Dice& dice) // in [0, 1)
{
    std::uint64_t z = (dice.State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

double Between(Dice& dice, double low, double high)
{
    return low + (high - low) * Roll(dice);
}

struct Point {
    double X, Y, Z;
};

constexpr double Step = 0.05;
constexpr double Eye = 24; // the origin stands this high above the floor

struct Mover {
    Point At;
    std::vector<Point> Route; // the places still to go to, the next last
    double Speed = 0;
    double Wait = 0;
    double JumpLeft = 0;
};

void PutRecord(std::string& ls, long entity, const Point& p, double lift)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  " updateentity {\r\n  entity %ld;\r\n  origin_x %.3f;\r\n  origin_y %.3f;\r\n"
                  "  origin_z %.3f;\r\n }\r\n",
                  entity, p.X, p.Y, p.Z + lift);
    ls += text;
}

Point InRoom(Dice& dice, const WalkedRoom& room, double margin)
{
    return Point{Between(dice, room.Low[0] + margin, room.High[0] - margin),
                 Between(dice, room.Low[1] + margin, room.High[1] - margin), room.Low[2] + Eye};
}

// The doorway of room a towards room b (the next or the one before in the row), on a's floor.
Point Door(const WalkedRoom& a, const WalkedRoom& b)
{
    double ax = (a.Low[0] + a.High[0]) / 2, ay = (a.Low[1] + a.High[1]) / 2;
    if (b.Low[0] >= a.High[0])
        return Point{a.High[0], ay, a.Low[2] + Eye};
    if (b.High[0] <= a.Low[0])
        return Point{a.Low[0], ay, a.Low[2] + Eye};
    if (b.Low[1] >= a.High[1])
        return Point{ax, a.High[1], a.Low[2] + Eye};
    return Point{ax, a.Low[1], a.Low[2] + Eye};
}

// Steps towards the route's next place; the floor between two places ramps evenly.
void Move(Dice& dice, Mover& m, bool jumps, double& lift)
{
    lift = 0;
    if (m.JumpLeft > 0) {
        double t = 0.6 - m.JumpLeft; // a jump of 0.6 s, 48 units high at its top
        lift = 4 * 48 * (t / 0.6) * (1 - t / 0.6);
        m.JumpLeft -= Step;
    }
    if (m.Wait > 0) {
        m.Wait -= Step;
        // Shifting its feet while it waits.
        m.At.X += Between(dice, -3, 3);
        m.At.Y += Between(dice, -3, 3);
        return;
    }
    if (m.Route.empty())
        return;
    Point to = m.Route.back();
    double dx = to.X - m.At.X, dy = to.Y - m.At.Y, dz = to.Z - m.At.Z;
    double d = std::sqrt(dx * dx + dy * dy);
    double go = m.Speed * Step;
    if (d <= go) {
        m.At = to;
        m.Route.pop_back();
        if (Roll(dice) < 0.3)
            m.Wait = Between(dice, 0.5, 5);
        m.Speed = Roll(dice) < 0.6 ? Between(dice, 280, 320) : Between(dice, 120, 180);
        return;
    }
    m.At.X += dx / d * go;
    m.At.Y += dy / d * go;
    m.At.Z += dz * go / d;
    if (jumps && m.JumpLeft <= 0 && Roll(dice) < 0.01)
        m.JumpLeft = 0.6;
}

std::vector<WalkedRoom> LayRooms(Dice& dice, int count)
{
    std::vector<WalkedRoom> rooms;
    double x = 0, y = 0, z = 0;
    int direction = 0; // 0: east, 1: north, 2: south
    for (int i = 0; i < count; ++i) {
        double w = 64 * std::floor(Between(dice, 4, 13)), h = 64 * std::floor(Between(dice, 4, 13));
        WalkedRoom room{{x, y - h / 2, z}, {x + w, y + h / 2, z + 192}};
        if (direction != 0)
            room = WalkedRoom{{x - w / 2, direction == 1 ? y : y - h, z},
                              {x + w / 2, direction == 1 ? y + h : y, z + 192}};
        rooms.push_back(room);
        // The next room lies beyond a corridor, on a floor up to 128 higher or lower.
        double corridor = 64 * std::floor(Between(dice, 3, 8));
        z += 64 * std::floor(Between(dice, -2, 3));
        int next = Roll(dice) < 0.5 ? 0 : (Roll(dice) < 0.5 ? 1 : 2);
        if (next != 0 && direction != 0 && next != direction)
            next = 0;
        double cx = (room.Low[0] + room.High[0]) / 2, cy = (room.Low[1] + room.High[1]) / 2;
        if (next == 0) {
            x = room.High[0] + corridor;
            y = cy;
        } else {
            x = cx;
            y = next == 1 ? room.High[1] + corridor : room.Low[1] - corridor;
        }
        direction = next;
    }
    return rooms;
}

} // namespace

WalkedLevel WalkLevel(std::uint64_t seed, int count, double seconds)
{
    Dice dice{seed * 0x2545F4914F6CDD1Dull + 7};
    WalkedLevel level;
    level.Rooms = LayRooms(dice, count);
    level.Entered.assign(level.Rooms.size(), false);
    auto roomOf = [&](const Point& p) {
        for (std::size_t i = 0; i < level.Rooms.size(); ++i) {
            const WalkedRoom& r = level.Rooms[i];
            if (p.X >= r.Low[0] && p.X <= r.High[0] && p.Y >= r.Low[1] && p.Y <= r.High[1])
                return static_cast<int>(i);
        }
        return -1;
    };
    Mover focus;
    int room = 0;
    focus.At = InRoom(dice, level.Rooms[0], 48);
    focus.Speed = 300;
    std::vector<Mover> others(3);
    for (Mover& other : others) {
        other.At = InRoom(dice, level.Rooms[static_cast<std::size_t>(Roll(dice) * count)], 48);
        other.Speed = 200;
    }
    level.LsFile = "serverversion 15;\r\n";
    char text[64];
    for (double time = Step; time <= seconds; time += Step) {
        if (focus.Route.empty() && focus.Wait <= 0) {
            // To a place in this room, then on through a corridor to a neighbour.
            int next = room == 0 ? 1 : room + 1 == count ? room - 1 : room + (Roll(dice) < 0.5 ? 1 : -1);
            const WalkedRoom& a = level.Rooms[static_cast<std::size_t>(room)];
            const WalkedRoom& b = level.Rooms[static_cast<std::size_t>(next)];
            Point there = InRoom(dice, b, 48);
            Point doorB = Door(b, a);
            Point doorA = Door(a, b);
            focus.Route = {there, doorB, doorA};
            if (Roll(dice) < 0.5)
                focus.Route.push_back(InRoom(dice, a, 48));
            room = next;
        }
        double lift = 0;
        Move(dice, focus, true, lift);
        if (int in = roomOf(focus.At); in >= 0)
            level.Entered[static_cast<std::size_t>(in)] = true;
        std::snprintf(text, sizeof text, "block {\r\n time %.6f;\r\n", time);
        level.LsFile += text;
        PutRecord(level.LsFile, 1, focus.At, lift);
        for (std::size_t i = 0; i < others.size(); ++i) {
            Mover& other = others[i];
            if (other.Route.empty() && other.Wait <= 0) {
                int at = std::max(0, roomOf(other.At));
                other.Route = {InRoom(dice, level.Rooms[static_cast<std::size_t>(at)], 16)};
            }
            double otherLift = 0;
            Move(dice, other, false, otherLift);
            PutRecord(level.LsFile, static_cast<long>(2 + i), other.At, 0);
        }
        level.LsFile += "}\r\n";
    }
    return level;
}
