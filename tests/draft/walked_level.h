// A level the draft was never tuned to: rooms of several sizes on floors at several heights,
// joined by corridors whose floors ramp from one room's height to the next. The focus entity
// (entity 1) runs and walks from room to room by way of the corridors, jumps now and then,
// and waits at some places, shifting its feet; a few other entities roam the rooms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WalkedRoom {
    double Low[3];
    double High[3]; // the room's floor is Low[2]
};

struct WalkedLevel {
    std::vector<WalkedRoom> Rooms;
    std::vector<bool> Entered; // by the focus entity
    std::string LsFile;
};

// About seconds long, in blocks of a twentieth of a second; the same level for the same seed.
WalkedLevel WalkLevel(std::uint64_t seed, int rooms, double seconds);
