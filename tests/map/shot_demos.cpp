// Small demos that each show one rule of the shots, on the two rooms of TwoRooms.
#include "shot_demos.h"

#include <utility>

namespace {

// Only x varies: y 10 and z 40 lie inside both boxes, so 50 is in the first room, 150 in the
// second, and 500 beyond both, which end at 200.
LsRecord Focus(double x, std::vector<std::string> more = {})
{
    return {"4", x, 10, 40, std::move(more)};
}

LsRecord Rocket()
{
    return {"9", 150, 20, 40, {"  model progs/missile.mdl"}};
}

} // namespace

std::string TwoRooms()
{
    // The second V point differs from its P only in z, so that camera looks straight up.
    return CrLf({"P (50,50,50)", "C (0,0,0) (100,100,100)", "P (150,50,50) V (150,50,200)",
                 "C (100,0,0) (200,100,100)"});
}

std::string NeedlessViewLine()
{
    // The rocket is left out from 4 on while x stays 50, so its absence is all that sets that
    // block apart from the one at 3.
    return LsBlock("1.000000", {Focus(150)}) +
           LsBlock("2.000000", {Focus(150, {"  frame 107;"}), Rocket()}) +
           LsBlock("3.000000", {Focus(50), Rocket()}) + LsBlock("4.000000", {Focus(50)}) +
           LsBlock("4.200000", {Focus(150)}) + LsBlock("7.000000", {Focus(150)});
}

std::string TimeGoingBack()
{
    return LsBlock("1.000000", {Focus(50)}) + LsBlock("5.000000", {Focus(50)}) +
           LsBlock("3.000000", {Focus(150)}) + LsBlock("8.000000", {Focus(150)});
}

std::string Flicker()
{
    std::string demo;
    for (int i = 1; i <= 60; ++i) {
        demo += LsBlock(std::to_string(i) + ".000000", {Focus(50)});
        demo += LsBlock(std::to_string(i) + ".900000", {Focus(150)});
    }
    // This block ends the sixtieth visit, begun at 60.9, after 0.1 s like the others.
    return demo + LsBlock("61.000000", {Focus(50)});
}

std::string LostBelow()
{
    return LsBlock("1.000000", {Focus(50)}) + LsBlock("2.000000", {Focus(150)}) +
           LsBlock("6.000000", {Focus(150)}) + LsBlock("7.000000", {Focus(50)}) +
           LsBlock("9.000000", {Focus(50)});
}

std::string LateStart()
{
    return LsBlock("0.646000", {Focus(500)}) + LsBlock("2.000000", {Focus(50)}) +
           LsBlock("4.000000", {Focus(50)});
}
