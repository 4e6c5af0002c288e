// lensmith-demogen: writes a realistic LS file of any size and a matching area file, the same
// bytes for the same seed and options, for tests and benchmarks.
//
// The level is a grid of square rooms with a gap between them. The focus entity (entity 1)
// walks from room to room; twenty to sixty other entities wander about; now and then the focus
// entity fires a rocket or a grenade (frame 107) that starts close to it and flies away over a
// few blocks. The area file holds one area per room, boxes and spheres, with P lines with and
// without view points, and now and then a small box inside a room with a camera of its own.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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
constexpr int PoolSize = 60;      // other entities that can appear in a block
constexpr int FirstProjectile = 400;
constexpr int ProjectileNumbers = 100;

struct Options {
    std::uint64_t Seed = 1;
    std::uint64_t TargetBytes = 0; // 0: use Blocks
    std::uint64_t Blocks = 1000;
    long Areas = 50;
    std::string LsName = "demo.ls";
    std::string AreaName = "demo.zdf";
};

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

// Output gathered in memory and written in large pieces.
struct Output {
    std::FILE* File = nullptr;
    std::string Pending;
    std::uint64_t Written = 0;
    const char* Name = "";
};

void Flush(Output& out)
{
    if (std::fwrite(out.Pending.data(), 1, out.Pending.size(), out.File) != out.Pending.size()) {
        std::fprintf(stderr, "lensmith-demogen: cannot write %s\n", out.Name);
        std::exit(1);
    }
    out.Written += out.Pending.size();
    out.Pending.clear();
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

Output OpenOutput(const std::string& name)
{
    Output out;
    out.Name = name.c_str();
    out.File = std::fopen(name.c_str(), "wb");
    if (out.File == nullptr) {
        std::fprintf(stderr, "lensmith-demogen: cannot create %s\n", name.c_str());
        std::exit(1);
    }
    return out;
}

void CloseOutput(Output& out)
{
    Flush(out);
    if (std::fclose(out.File) != 0) {
        std::fprintf(stderr, "lensmith-demogen: cannot close %s\n", out.Name);
        std::exit(1);
    }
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

void PutTriple(Output& out, const Point& p)
{
    Put(out, "(");
    PutWhole(out, std::lround(p.x));
    Put(out, ",");
    PutWhole(out, std::lround(p.y));
    Put(out, ",");
    PutWhole(out, std::lround(p.z));
    Put(out, ")");
}

// A P line: the stay point high in a corner of the room, often a view point on the floor.
void PutStayLine(Output& out, const Point& corner, Random& random)
{
    Point stay{corner.x + RandomBetween(random, 16, 96), corner.y + RandomBetween(random, 16, 96),
               corner.z + RoomHeight - RandomBetween(random, 16, 64)};
    Put(out, "P ");
    PutTriple(out, stay);
    if (RandomBelow(random, 3) != 0) {
        Point view{corner.x + RandomBetween(random, 128, 384),
                   corner.y + RandomBetween(random, 128, 384), corner.z};
        Put(out, RandomBelow(random, 4) == 0 ? " view " : " V ");
        PutTriple(out, view);
    }
    EndLine(out);
}

void WriteAreaFile(const Options& options, const Level& level, Random& random)
{
    Output out = OpenOutput(options.AreaName);
    Put(out, "# Generated level of ");
    PutWhole(out, level.Rooms);
    Put(out, " rooms, seed ");
    PutWhole(out, static_cast<long>(options.Seed));
    EndLine(out);
    EndLine(out);
    long written = 0;
    for (long room = 0; written < options.Areas; ++room) {
        Point corner = RoomCorner(level, room % level.Rooms);
        if (RandomBelow(random, 8) == 0) {
            Put(out, "# room ");
            PutWhole(out, room);
            EndLine(out);
        }
        // About one room in three shares the camera of the room before it.
        if (room == 0 || RandomBelow(random, 3) != 0)
            PutStayLine(out, corner, random);
        if (RandomBelow(random, 4) == 0) {
            Point centre{corner.x + RoomSize / 2, corner.y + RoomSize / 2,
                         corner.z + RoomHeight / 2};
            Put(out, RandomBelow(random, 2) ? "O " : "orb ");
            PutTriple(out, centre);
            Put(out, " ");
            PutWhole(out, 200 + RandomBelow(random, 120));
        } else {
            Point far{corner.x + RoomSize, corner.y + RoomSize, corner.z + RoomHeight};
            Put(out, RandomBelow(random, 5) ? "C " : "cube ");
            // The corners in either order: the reader sorts them.
            if (RandomBelow(random, 2)) {
                PutTriple(out, corner);
                Put(out, " ");
                PutTriple(out, far);
            } else {
                PutTriple(out, far);
                Put(out, " ");
                PutTriple(out, corner);
            }
        }
        EndLine(out);
        ++written;
        // Now and then an alcove inside the room with a camera of its own.
        if (written < options.Areas && RandomBelow(random, 10) == 0) {
            PutStayLine(out, corner, random);
            Point low{corner.x + 32, corner.y + 32, corner.z};
            Point high{corner.x + 160, corner.y + 160, corner.z + 128};
            Put(out, "C ");
            PutTriple(out, low);
            Put(out, " ");
            PutTriple(out, high);
            EndLine(out);
            ++written;
        }
        if (RandomBelow(random, 16) == 0)
            EndLine(out);
    }
    CloseOutput(out);
}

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
};

struct Demo {
    Level Map;
    Random Dice;
    Walker Focus;
    std::vector<Wanderer> Others;
    std::vector<Projectile> Shots;
    long NextShot = 0;
    double Width = 0;  // of the level, in x
    double Depth = 0;  // in y
    int Present = 40; // other entities in the current block
    double Time = 0;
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

Projectile* FreeShot(Demo& demo)
{
    for (Projectile& shot : demo.Shots)
        if (!shot.Flying)
            return &shot;
    return nullptr;
}

void FireShot(Demo& demo, Projectile& shot)
{
    Random& dice = demo.Dice;
    double angle = RandomBetween(dice, 0, 6.283185307179586);
    double distance = RandomBetween(dice, 16, 64);
    double speed = RandomBetween(dice, 40, 90);
    shot.Flying = true;
    shot.Entity = FirstProjectile + demo.NextShot;
    demo.NextShot = (demo.NextShot + 1) % ProjectileNumbers;
    shot.Grenade = RandomBelow(dice, 3) == 0;
    shot.BlocksLeft = static_cast<int>(3 + RandomBelow(dice, 8));
    shot.Position = Point{demo.Focus.Position.x + std::cos(angle) * distance,
                          demo.Focus.Position.y + std::sin(angle) * distance,
                          demo.Focus.Position.z + 22};
    shot.Velocity = Point{std::cos(angle) * speed, std::sin(angle) * speed,
                          shot.Grenade ? 20.0 : 0.0};
}

void PutFocusRecord(Output& out, Demo& demo, bool fired)
{
    Put(out, " updateentity {\r\n");
    PutEntityLine(out, 1);
    PutOrigin(out, demo.Focus.Position, true);
    if (RandomBelow(demo.Dice, 4) == 0) {
        PutCoordinate(out, "  angles_y ", RandomBetween(demo.Dice, 0, 360));
    }
    Put(out, "  frame ");
    // Never 107 unless it fired, and never a number that begins with 107.
    PutWhole(out, fired ? 107 : RandomBelow(demo.Dice, 100));
    Put(out, ";\r\n");
    Put(out, " }\r\n");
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
    Put(out, " updateentity {\r\n");
    PutEntityLine(out, index + 2);
    PutOrigin(out, other.Position, RandomBelow(dice, 6) != 0);
    if (RandomBelow(dice, 3) == 0)
        PutCoordinate(out, "  angles_y ", RandomBetween(dice, 0, 360));
    other.Frame = (other.Frame + 1) % 100;
    Put(out, "  frame ");
    PutWhole(out, other.Frame);
    Put(out, ";\r\n");
    Put(out, Models[other.Model]);
    Put(out, "\r\n");
    Put(out, " }\r\n");
}

void PutShotRecord(Output& out, Projectile& shot)
{
    Put(out, " updateentity {\r\n");
    PutEntityLine(out, shot.Entity);
    PutOrigin(out, shot.Position, true);
    Put(out, shot.Grenade ? "  model progs/grenade.mdl\r\n" : "  model progs/missile.mdl\r\n");
    Put(out, " }\r\n");
    shot.Position.x += shot.Velocity.x;
    shot.Position.y += shot.Velocity.y;
    shot.Position.z += shot.Velocity.z;
    shot.Velocity.z -= 8;
    if (--shot.BlocksLeft == 0)
        shot.Flying = false;
}

void PutBlock(Output& out, Demo& demo)
{
    Random& dice = demo.Dice;
    MoveFocus(demo);
    bool fired = false;
    Projectile* shot = nullptr;
    if (RandomBelow(dice, 40) == 0 && (shot = FreeShot(demo)) != nullptr)
        fired = true;

    Put(out, "block {\r\n");
    Put(out, " time ");
    PutNumber(out, demo.Time, 6);
    Put(out, ";\r\n");
    if (RandomBelow(dice, 50) == 0)
        Put(out, " sound 3 12 0.800000;\r\n");
    PutFocusRecord(out, demo, fired);
    if (fired)
        FireShot(demo, *shot);

    demo.Present += static_cast<int>(RandomBelow(dice, 7)) - 3;
    if (demo.Present < 20)
        demo.Present = 20;
    if (demo.Present > PoolSize)
        demo.Present = PoolSize;
    // The new shot right after the focus entity's record, the others among the wanderers.
    if (fired)
        PutShotRecord(out, *shot);
    long shotsAt = RandomBelow(dice, demo.Present);
    for (long index = 0; index < demo.Present; ++index) {
        if (index == shotsAt)
            for (Projectile& other : demo.Shots)
                if (other.Flying && &other != shot)
                    PutShotRecord(out, other);
        PutOtherRecord(out, demo, index);
    }
    Put(out, "}\r\n");
    demo.Time += RandomBetween(dice, 0.013, 0.1);
}

void StartDemo(Demo& demo, const Options& options)
{
    demo.Map = MakeLevel(options.Areas);
    demo.Dice.State = options.Seed * 2654435761u + 12345;
    demo.Focus.Position = RoomCentre(demo.Map, 0);
    demo.Focus.TargetRoom = NeighbourRoom(demo.Map, 0, demo.Dice);
    demo.Width = static_cast<double>(demo.Map.Columns) * RoomPitch;
    demo.Depth = static_cast<double>(demo.Map.Rows) * RoomPitch;
    demo.Others.resize(PoolSize);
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

void WriteLsFile(const Options& options)
{
    Demo demo;
    StartDemo(demo, options);
    Output out = OpenOutput(options.LsName);
    Put(out, "// demo generated by lensmith-demogen, seed ");
    PutWhole(out, static_cast<long>(options.Seed));
    Put(out, "\r\nserverversion 15;\r\nmodellist {\r\n \"progs/player.mdl\"\r\n}\r\n");
    std::uint64_t blocks = 0;
    while (options.TargetBytes > 0 ? out.Written + out.Pending.size() < options.TargetBytes
                                   : blocks < options.Blocks) {
        PutBlock(out, demo);
        ++blocks;
    }
    CloseOutput(out);
}

// A byte count with an optional K, M or G (powers of 1024).
bool ReadSize(const char* text, std::uint64_t& size)
{
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text)
        return false;
    std::uint64_t unit = 1;
    if (*end == 'K' || *end == 'k')
        unit = 1ull << 10;
    else if (*end == 'M' || *end == 'm')
        unit = 1ull << 20;
    else if (*end == 'G' || *end == 'g')
        unit = 1ull << 30;
    if (unit != 1)
        ++end;
    if (*end != '\0')
        return false;
    size = value * unit;
    return true;
}

[[noreturn]] void Usage()
{
    std::fprintf(stderr,
                 "usage: lensmith-demogen [--seed N] [--size BYTES[K|M|G] | --blocks N]\n"
                 "                        [--areas N] [--ls FILE] [--zdf FILE]\n"
                 "Writes FILE.ls (default demo.ls) and its area file (default demo.zdf).\n"
                 "--size stops at the first block end at or past BYTES; default 1000 blocks.\n");
    std::exit(2);
}

Options ReadOptions(int count, char** arguments)
{
    Options options;
    for (int at = 1; at < count; ++at) {
        std::string_view name = arguments[at];
        if (at + 1 >= count)
            Usage();
        const char* value = arguments[++at];
        std::uint64_t number = 0;
        if (name == "--ls")
            options.LsName = value;
        else if (name == "--zdf")
            options.AreaName = value;
        else if (!ReadSize(value, number))
            Usage();
        else if (name == "--seed")
            options.Seed = number;
        else if (name == "--size")
            options.TargetBytes = number;
        else if (name == "--blocks")
            options.Blocks = number;
        else if (name == "--areas" && number > 0)
            options.Areas = static_cast<long>(number);
        else
            Usage();
    }
    return options;
}

} // namespace

int main(int count, char** arguments)
{
    Options options = ReadOptions(count, arguments);
    Level level = MakeLevel(options.Areas);
    Random areaDice{options.Seed * 0x2545F4914F6CDD1Dull + 99};
    WriteAreaFile(options, level, areaDice);
    WriteLsFile(options);
    return 0;
}
