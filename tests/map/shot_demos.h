// Small demos that each show one rule of the shots, for entity 4 (/E4) in two rooms.
#pragma once

#include "map_fixture.h"

#include <string>

// Two boxes side by side: the first camera looks at the focus entity, the second at a point
// high above its own box, so that it never has the entity in frame.
std::string TwoRooms();

// Entity 4 fires a rocket in the second room, where the camera looks at its point, so the
// tracking starts without a line; it walks into the first room, whose camera looks at the
// entity ("view e4"); the rocket is gone at 4, which writes "view e4" once more, a line that
// changes nothing; at 4.2 it is back in the second room. With /E4 /T.
std::string NeedlessViewLine();

// The entity walks into the second room at 3, a time before the 5 the demo has shown.
std::string TimeGoingBack();

// Sixty visits of a tenth of a second to the second room, a second apart.
std::string Flicker();

// The entity spends five seconds in the second room, whose camera looks away from it.
std::string LostBelow();

// Starts at 0.646 outside both rooms, so that the header's shot is on screen first.
std::string LateStart();
