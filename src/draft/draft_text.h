// The draft as an area file: a P line for each camera and a C line for each of its boxes,
// each with a comment on what it covers and how well its camera films it; CR LF line ends.
#pragma once

#include "draft/draft_model.h"

#include <string>

std::string DraftText(const DraftPlan& plan);

// "96.4 %": a share as a percentage with one decimal, in the program's own number printing.
std::string PercentText(Real share);

// "12.30 s".
std::string SecondsText(Real seconds);
