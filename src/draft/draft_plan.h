// The draft of a whole area file from one or more demos of one level: the boxes
// (draft_shape), which of them share a camera, the camera of each (draft_camera), the file's
// text and the figures of lensmith's camera over it (draft_figures).
#pragma once

#include "draft/demo_source.h"
#include "draft/draft_model.h"

#include <span>
#include <string>

struct Draft {
    DraftPlan Plan;
    std::string Text;       // the area file, lines ending in CR LF
    DraftFigures Figures;
};

// Reads every demo once for the shapes, then for each way of cutting once for the visits and
// up to three rounds of two (the cameras, the figures), keeping only what the level's size
// bounds. Ends the run through FailWith when the focus
// entity never appears or never moves, with lensmith's own lines for a bad LS file.
Draft MakeDraft(Run& run, std::span<const DemoSource> sources);
