// What the lensmap tests share: running lensmith and lensmap as the user does, LS files
// built from blocks, and a small reader for the SVG elements.
#pragma once

#include "child_program.h"
#include "crlf_lines.h"
#include "scratch_dir.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Runs lensmap or lensmith with the scratch directory as its working directory.
ChildEnd RunLensmapIn(const ScratchDir& scratch, const std::vector<std::string>& arguments);
ChildEnd RunLensmithIn(const ScratchDir& scratch, const std::vector<std::string>& arguments);

// Runs a program found in PATH with the scratch directory as its working directory.
ChildEnd RunToolIn(const ScratchDir& scratch, const std::string& tool,
                   const std::vector<std::string>& arguments);
bool HaveTool(const std::string& name);

// The console's last line, without its CR LF.
std::string LastLine(const std::string& console);

struct LsRecord {
    std::string Entity;           // the number as written after "entity "
    double X = 0, Y = 0, Z = 0;
    std::vector<std::string> More; // further lines of the record, e.g. "  frame 107;"
};

// An area file of twelve touching rooms in a row along x, 100 units each from x = 0, each
// with its own camera in its middle at (x + 50, 50, 50): more cameras than colours, so colours
// repeat and cameras carry labels.
std::string RoomsInARow();

// One block; an empty time writes no time line.
std::string LsBlock(const std::string& time, const std::vector<LsRecord>& records);

// One element of the SVG: its tag, its attributes and the text of its title, unescaped.
struct SvgElement {
    std::string Tag;
    std::map<std::string, std::string> Attributes;
    std::string Title;
};

// Every element of the document whose class attribute holds the given word, in order.
std::vector<SvgElement> ElementsOfClass(const std::string& svg, const std::string& word);

// The element with this id; its tag is empty when there is none.
SvgElement ElementWithId(const std::string& svg, const std::string& id);

// The texts of the <text> elements inside the group with this id, in order.
std::vector<std::string> TextsInGroup(const std::string& svg, const std::string& id);

std::string Unescape(const std::string& text);
std::vector<std::string> SplitLines(const std::string& text, char separator);
