// Reading the area file into the AreaList: P lines set the pending stay and view points,
// C and O lines add boxes and spheres, # lines are comments.
#pragma once

#include "areas/area_list.h"
#include "text/line_reader.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Reads the whole file; a data error ends the run through FailWith. When stayLines is given,
// it receives the line number of every P line, in file order.
void ReadAreaFile(LineReader& in, AreaList& list, std::vector<std::uint32_t>* stayLines = nullptr);

// The text before the first blank, text becoming what follows it; without a blank the whole
// text, which is then left as it is.
std::string_view SplitWord(std::string_view& text);

// The same with the comma as the separator.
std::string_view SplitField(std::string_view& text);

// Three numbers separated by commas, every parenthesis dropped; a missing number repeats the
// one before it, so (5) is (5, 5, 5).
Vec3 ParseTriple(std::string_view word);
