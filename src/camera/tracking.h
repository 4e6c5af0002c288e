// Projectile tracking under /T: the camera turns to a rocket or grenade the focus entity
// fired and follows it for the tracking time.
#pragma once

struct Run;

void TrackBlockStart(Run& run);
void TrackRecordEnd(Run& run);
void TrackBlockEnd(Run& run);
