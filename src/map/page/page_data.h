// The page's data: everything the page's script draws and plays, as one JSON object.
#pragma once

#include "map/model/map_model.h"
#include "map/model/page_shots.h"
#include "map/model/picture_out.h"
#include "map/model/shot_checks.h"

#include <string>
#include <vector>

struct PagePlan {
    std::vector<Real> Times;        // the play time of every block
    std::vector<PageShot> Shots;
    std::vector<ShotCheck> ShotChecks;
    // The record holds the areas and cameras in a table of their own (record_places.h): the
    // data then lists none.
    bool PlacesApart = false;
};

PagePlan PlanPage(const MapModel& map);

// Appends the page's data to the picture, which it spills as it goes.
void DrawPageData(const MapModel& map, const PagePlan& plan, PictureOut& picture);
