// The camera's events: each change a camera step makes to the camera, as its sinks are told.
#pragma once

#include "base/real.h"

#include <cstdint>

enum class CamEventKind : std::uint8_t {
    Stay,        // the camera moves to a stay point
    View,        // it looks at a point
    Entity,      // it looks at an entity
    DefaultView, // the default view takes over
};

struct CamEvent {
    CamEventKind Kind = CamEventKind::DefaultView;
    Vec3 Point;               // Stay and View: the point
    std::uint16_t Entity = 0; // Entity: the entity's number
};
