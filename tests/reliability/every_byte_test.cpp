// Every byte value in every field, end to end on the built program: a time, an entity
// number, a coordinate, an area instruction, a triple's number, a radius, a switch letter
// and the two switch numbers each hold one byte of every value in turn. Only the bytes that
// the number and line rules accept may give a normal run; every other byte must end the run
// with the field's message, the byte in it as the console shows it: as it stood, but a
// control byte (NUL included) as "?".
#include "lensmith_version.h"
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

const std::string Banner = std::string("Lensmith v. ") + LensmithVersion +
                           " for ReMaic\r\nby the Lensmith authors\r\n\r\n";
const std::string Progress =
    "Writing CAM file out.cam from LS file demo.ls using data from level.zdf...\r\n";
const std::string Level = "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n";

std::string Header(const std::string& focus = "1", const std::string& view = "eyes")
{
    return std::string("# created by Lensmith - ") + LensmithHomePage + "\r\n0 view e" + focus +
           "\r\n0 " + view + "\r\n";
}

std::string BoxLines(const std::string& time = "1.00000000")
{
    return time + " stay 100.00000 200.00000 64.00000\r\n" + time +
           " view 100.00000 400.00000 0.00000\r\n";
}

// The pieces of one block, each open to a byte.
struct DemoFields {
    std::string Time = "1.000000";
    std::string Entity = "1";
    std::string X = "10.000000";
};

std::string Demo(const DemoFields& fields)
{
    return "block {\r\n time " + fields.Time + ";\r\n updateentity {\r\n  entity " +
           fields.Entity + ";\r\n  origin_x " + fields.X +
           ";\r\n  origin_y 10.000000;\r\n  origin_z 10.000000;\r\n }\r\n}\r\n";
}

struct Expected {
    int Status = 0;
    std::string Console;
    std::string Cam;
};

Expected Normal(const std::string& cam, const std::string& switchLines = "")
{
    return {0, Banner + switchLines + Progress, cam};
}

// The text as a console line shows it: bytes below 32 but the tab, 127, and the C1 controls
// as "?". The text holds one byte beyond ASCII at most, so every byte from 80 to 9F stands
// alone and is one, and every other stays.
std::string Shown(std::string text)
{
    for (char& c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 32 && c != '\t') || byte == 127 || (byte >= 0x80 && byte <= 0x9F))
            c = '?';
    }
    return text;
}

Expected DataError(const std::string& message, const std::string& cam, bool afterProgress = true)
{
    return {1, Banner + (afterProgress ? Progress : "") + "Error: " + Shown(message) + "\r\n",
            cam};
}

// A line feed anywhere in an area line ends the run before the line is read.
Expected AreaLineFeed(int line)
{
    return DataError("Line feed in line " + std::to_string(line) +
                         " of the area file (its lines must end in CR LF)",
                     "");
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A byte shown in a trace as its code.
std::string Code(char c)
{
    return std::to_string(static_cast<unsigned char>(c));
}

class EveryByte : public ::testing::Test {
protected:
    ScratchDir Scratch;

    // Runs once for every byte but those that end a line (CR) or the text (Ctrl-Z), or that
    // no command line can hold (NUL), as the field asks.
    void ForEveryByte(bool inSwitch,
                      const std::function<Expected(char c, std::vector<std::string>& switches)>&
                          runFor)
    {
        for (int code = 0; code < 256; ++code) {
            char c = static_cast<char>(code);
            if (c == '\r' || c == 26 || (inSwitch && c == 0))
                continue;
            SCOPED_TRACE("byte " + Code(c));
            WriteFile(Scratch / "demo.ls", Demo({}));
            WriteFile(Scratch / "level.zdf", Level);
            // Each run makes its CAM file anew: a refused switch leaves an existing one as
            // it was, which would be the last byte's.
            std::remove((Scratch / "out.cam").c_str());
            std::vector<std::string> switches;
            Expected expected = runFor(c, switches);
            ChildRun run{.Program = LENSMITH_PROGRAM};
            run.Arguments = {"demo.ls", "out.cam", "level.zdf"};
            run.Arguments.insert(run.Arguments.end(), switches.begin(), switches.end());
            run.Directory = Scratch.Path;
            ChildEnd end = RunChild(run);
            EXPECT_EQ(end.Status, expected.Status);
            EXPECT_EQ(end.Output, expected.Console);
            EXPECT_EQ(ReadFile(Scratch / "out.cam"), expected.Cam);
        }
    }

    void Ls(const DemoFields& fields) { WriteFile(Scratch / "demo.ls", Demo(fields)); }
    void Areas(const std::string& areas) { WriteFile(Scratch / "level.zdf", areas); }
};

// The value text drops the line's last two characters: "1.5" and the byte.
TEST_F(EveryByte, InATime)
{
    ForEveryByte(false, [&](char c, std::vector<std::string>&) {
        Ls({.Time = std::string("1.5") + c + "0"});
        if (IsDigit(c))
            return Normal(Header() + BoxLines(std::string("1.5") + c + "000000"));
        return DataError(std::string("Bad time value: 1.5") + c, Header());
    });
}

// Entity 7 and a digit is another entity's record, which changes nothing here.
TEST_F(EveryByte, InAnEntityNumber)
{
    ForEveryByte(false, [&](char c, std::vector<std::string>&) {
        Ls({.Entity = std::string("7") + c});
        if (IsDigit(c))
            return Normal(Header() + BoxLines());
        return DataError("Bad entity number", Header());
    });
}

// "1" and the byte: a digit or a point keep the player inside the box.
TEST_F(EveryByte, InACoordinate)
{
    ForEveryByte(false, [&](char c, std::vector<std::string>&) {
        Ls({.X = std::string("1") + c});
        if (IsDigit(c) || c == '.')
            return Normal(Header() + BoxLines());
        return DataError(std::string("Number expected - 1") + c, Header());
    });
}

TEST_F(EveryByte, InAnAreaInstruction)
{
    ForEveryByte(false, [&](char c, std::vector<std::string>&) {
        Areas("P (100,200,64) V (100,400,0)\r\n" + std::string(1, c) + " (0,0,0) (256,512,128)\r\n");
        switch (c) {
        case 'C':
        case 'c':
            return Normal(Header() + BoxLines());
        case 'P': // a second stay point and no area: the player is never inside one
        case 'p':
        case '#':
            return Normal(Header());
        case 'O': // the radius is the word (256,512,128)
        case 'o':
            return DataError("Number expected - (256,512,128)", "");
        case ' ': // the blank is dropped and the first word is the triple
            return DataError("Unknown instruction (0,0,0) at line 2", "");
        case '\n':
            return AreaLineFeed(2);
        default:
            return DataError("Unknown instruction " + std::string(1, c) + " at line 2", "");
        }
    });
}

// The byte as the z of the box's first corner, inside its parentheses.
TEST_F(EveryByte, InATriple)
{
    ForEveryByte(false, [&](char c, std::vector<std::string>&) {
        Areas("P (100,200,64) V (100,400,0)\r\nC (0,0," + std::string(1, c) + ") (256,512,128)\r\n");
        if (IsDigit(c) || c == '.') // a point alone reads as 0
            return Normal(Header() + BoxLines());
        if (c == '\n')
            return AreaLineFeed(2);
        if (c == '(' || c == ')' || c == ',' || c == ' ') // the field is empty
            return DataError("Number expected - ", "");
        return DataError("Number expected - " + std::string(1, c), "");
    });
}

// "30" and the byte as a sphere's radius; a blank ends the word, so the radius is 30.
TEST_F(EveryByte, InARadius)
{
    ForEveryByte(false, [&](char c, std::vector<std::string>&) {
        Areas("P (100,200,64) V (100,400,0)\r\nO (0,0,0) 30" + std::string(1, c) + "\r\n");
        if (IsDigit(c) || c == '.' || c == ' ')
            return Normal(Header() + BoxLines());
        if (c == '\n')
            return AreaLineFeed(2);
        return DataError("Number expected - 30" + std::string(1, c), "");
    });
}

TEST_F(EveryByte, AsASwitchLetter)
{
    ForEveryByte(true, [&](char c, std::vector<std::string>& switches) {
        switches = {std::string("/") + c};
        switch (c) {
        case 'C':
        case 'c':
            return Normal(Header("1", "stay e1~0.3 e1~0.3 e1+30") + BoxLines());
        case 'E':
        case 'e':
            return DataError("Unknown entity number", "", false);
        case 'L':
        case 'l':
            return DataError("Bad projectile tracking time", "", false);
        default: // /T, /P and /V change nothing here; other letters are passed over
            return Normal(Header() + BoxLines());
        }
    });
}

// Entity 7 and a digit is the focus entity; entity 1's record then leaves the focus
// position at (0, 0, 0), still inside the box.
TEST_F(EveryByte, InAnEntitySwitch)
{
    ForEveryByte(true, [&](char c, std::vector<std::string>& switches) {
        switches = {std::string("/E7") + c};
        if (IsDigit(c)) {
            std::string focus = std::string("7") + c;
            return Normal(Header(focus) + BoxLines(), "Entity set to " + focus + "\r\n");
        }
        return DataError("Unknown entity number", "", false);
    });
}

TEST_F(EveryByte, InATrackingTimeSwitch)
{
    ForEveryByte(true, [&](char c, std::vector<std::string>& switches) {
        switches = {std::string("/L2") + c};
        if (IsDigit(c))
            return Normal(Header() + BoxLines(),
                          std::string("Projectile tracking time set to 2") + c + ".00\r\n");
        if (c == '.')
            return Normal(Header() + BoxLines(), "Projectile tracking time set to 2.00\r\n");
        return DataError("Bad projectile tracking time", "", false);
    });
}

} // namespace
