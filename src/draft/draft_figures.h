// The figures of a draft as lensmith films it: lensmith's own reader reads the draft's text
// and its own block loop plays every demo with the cuts it would write, and the shots are
// lensmap's (ShotsOfMap), the frame its camera's eye (InFrame).
#pragma once

#include "draft/demo_source.h"
#include "draft/draft_model.h"

#include <span>
#include <string_view>

DraftFigures FigureDraft(Run& run, std::span<const DemoSource> sources, std::string_view text);

// The median of the shots' lengths, and the share of them shorter than the length given.
Real MedianShot(const DraftFigures& figures);
Real ShareOfShotsUnder(const DraftFigures& figures, Real length);
