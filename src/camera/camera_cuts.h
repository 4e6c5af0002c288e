// The area-driven camera: at the end of every block, the cut to the area the focus entity
// stands in, or back to the fallback camera.
#pragma once

struct Run;

void CameraBlockEnd(Run& run);
