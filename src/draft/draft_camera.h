// A camera for areas that share a P line: stay points inside the areas, high up, each tried
// with a fixed view of where the focus entity mostly was and with a view that follows it,
// over all the time the entity stands in any of the areas. The frame is lensmap's camera's
// eye (InFrame), the distance lensmith's (Distance).
#pragma once

#include "areas/area_list.h"
#include "draft/draft_model.h"

#include <vector>

struct CameraTrial {
    PlacedCamera Camera;
    Real Swing = 0;          // how far a following view turns, summed over the blocks
    Vec3 LastDirection;
    bool Disqualified = false; // the stay point was inside the focus entity's box
    bool OnlyMeasured = false; // the areas' camera as it is, never chosen
};

struct CameraTrials {
    std::vector<const AreaRecord*> Areas;
    std::vector<CameraTrial> Trials;
    bool WasInside = false;  // the block before was in the areas, for the swing
};

// The trials of the areas' stay points and views; before, when given, is the camera the
// areas have now, which is measured as trial 0 and never chosen.
void StartTrials(CameraTrials& trials, std::vector<const AreaRecord*> areas, const Vec3& centre,
                 const PlacedCamera* before);

// Whether the focus entity at this point is in one of the areas.
bool InTrialAreas(const CameraTrials& trials, const Vec3& focus);

// One block's time with the focus entity at focus, inside the areas or not.
void TryBlock(CameraTrials& trials, const Vec3& focus, Real step, bool inside);

// The best trial: a fixed view that keeps the entity in frame for InFrameShareGoal of the
// time and is near enough for NearShareGoal; else the steadiest following view near enough.
PlacedCamera ChooseCamera(const CameraTrials& trials);

// The P line of a camera: "P (x,y,z)" and " V (x,y,z)" for a fixed view.
std::string StayLineText(const PlacedCamera& camera);
std::string DraftPointText(const Vec3& point);
