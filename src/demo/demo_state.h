// DemoState: the run's picture of the demo as the LS reader has read it so far.
#pragma once

#include "base/real.h"
#include "text/fixed_point.h"

#include <cstdint>
#include <string>

// The records of other entities after which the LS reader stops, so that its caller sees
// them: the reader reads every record whatever it stops at.
enum class RecordStops : std::uint8_t {
    Every,
    Projectiles, // the records of a grenade or a missile
    None,
};

struct DemoState {
    Real BlockTime = 0;
    std::string TimeText = "0";   // BlockTime with 8 decimals; "0" until the first time line
    bool TimeRead = false;        // a time line has been read
    Vec3 FocusPos;                // (0, 0, 0) until the focus entity's first record
    bool FocusSeen = false;       // some record of the focus entity has been read
    bool FocusFired = false;      // the latest focus-entity record showed the firing frame
    std::uint16_t OtherEntity = 0;
    Vec3 OtherPos;                // not cleared between records, whatever their entity;
                                  // whole only where the reader stops after a record
    HeldFixedPoint HeldOther[3];  // the texts of OtherPos's x, y and z that HeldAxes names,
    std::uint8_t HeldAxes = 0;    // checked but not yet converted (bits 0, 1 and 2)
    bool IsProjectile = false;
    Real OtherDistance = 0;       // of the latest record the reader stopped after (OtherRecordStops)
    std::string FocusRecordLine;  // "  entity " + the focus entity's number + ";"
    bool BlockFinished = false;   // some block has been read through its closing line
    bool BlockHeldSomething = false; // the block being read held a record or a time line
    RecordStops OtherRecordStops = RecordStops::Every;
    bool GeneralValueRead = false; // an origin value of another form than the fixed-point
                                   // one has been read: from then on every record's distance
                                   // is taken, as it may end the run
};
