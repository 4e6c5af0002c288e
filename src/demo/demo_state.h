// DemoState: the run's picture of the demo as the LS reader has read it so far.
#pragma once

#include "text/real.h"

#include <cstdint>
#include <string>

struct DemoState {
    Real BlockTime = 0;
    std::string TimeText = "0";   // BlockTime with 8 decimals; "0" until the first time line
    Vec3 FocusPos;
    bool FocusFired = false;      // the latest focus-entity record showed frame 107
    std::uint16_t OtherEntity = 0;
    Vec3 OtherPos;                // not cleared between records, whatever their entity
    bool IsProjectile = false;
    Real OtherDistance = 0;
    std::string FocusRecordLine;  // "  entity " + FocusText + ";"
};
