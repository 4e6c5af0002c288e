// The page in a real browser: Debian's chromium, headless, with a fresh profile each run;
// and what the page should show, read from lensmith's CAM file for the same inputs.
#pragma once

#include "map_fixture.h"

#include <string>
#include <vector>

// The chromium the build found (the setting LENSMITH_CHROMIUM), or empty when there is none.
std::string BrowserProgram();

// What a test says when it is skipped for want of a browser.
std::string NoBrowserText();

// Runs the browser on the page file in the scratch directory, with fragment (such as
// "#t=12.5") in its address and the given switches (--dump-dom, --screenshot=...); answers
// its standard output. Virtual time lets the page's script run before the DOM is read.
std::string RunBrowser(const ScratchDir& scratch, const std::string& page, const std::string& fragment,
                       const std::vector<std::string>& switches);

// A line of a CAM file: its time as written and as a number, and what follows the time.
struct CamLine {
    std::string TimeText;
    double Time = 0;
    std::string Instruction;
};

// The lines of a CAM file, comments left out.
std::vector<CamLine> ReadCamLines(const std::string& cam);

// What the CAM file has in force at time t: every line of time t or earlier applied in
// order, the header's two lines first. The header's second line is the default view, which
// with the chase camera begins like a stay line.
struct InForce {
    std::string Camera;
    std::string Look;
    std::string Since; // the time text of the latest lines that changed the camera or the look
};

InForce InForceAt(const std::vector<CamLine>& lines, double t);

// The attribute name of the element with the id in a dumped DOM, unescaped.
std::string AttributeOf(const std::string& dom, const std::string& id, const std::string& name);

// The start cell of the shot list's current row.
std::string CurrentRowStart(const std::string& dom);

// The time as the CAM file writes it, with eight decimals.
std::string TimeText(double t);
