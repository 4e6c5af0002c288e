// The camera's records: the switches that steer it, the camera as last written, the
// projectile it follows, and what it is told of one record of another entity.
#pragma once

#include "base/real.h"

#include <cstdint>

struct CameraSwitches {
    std::uint16_t FocusEntity = 1; // the entity the camera follows
    bool TrackProjectiles = false;
    Real TrackingTime = 1;
    bool AreaPriorities = false;
    bool StopTrackingOutside = false;
};

struct CameraState {
    Vec3 CurrentStay = UnsetPoint; // UnsetPoint: the default view is on
    Vec3 CurrentView = UnsetPoint; // UnsetPoint: the camera looks at the focus entity
    bool CameraMoved = false;      // the latest block end wrote a stay line
};

struct TrackState {
    std::uint16_t TrackedEntity = 0; // 0: nothing tracked
    Real TrackStart = 0;
    bool KeepTracking = false;
    Vec3 TrackedPos; // where the latest record that started or kept tracking put the projectile
};

// A record of an entity other than the focus entity, as the tracking step sees it.
struct Sighting {
    std::uint16_t Entity = 0;
    Vec3 Pos;
    bool IsProjectile = false;
    Real Distance = 0;       // from the focus entity
    bool FocusFired = false; // the focus entity's latest record showed the firing frame
    Real Time = 0;           // the block's time
};
