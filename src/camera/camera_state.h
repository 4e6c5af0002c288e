// CameraState and TrackState: the camera as last written, and the projectile it follows.
#pragma once

#include "text/real.h"

#include <cstdint>

struct CameraState {
    Vec3 CurrentStay = UnsetPoint; // UnsetPoint: the fallback camera is on
    Vec3 CurrentView = UnsetPoint; // UnsetPoint: the camera looks at the focus entity
    bool CameraMoved = false;      // the latest block end wrote a stay line
};

struct TrackState {
    std::uint16_t TrackedEntity = 0; // 0: nothing tracked
    Real TrackStart = 0;
    bool KeepTracking = false;
    Vec3 TrackedPos; // where the latest record that started or kept tracking put the projectile
};
