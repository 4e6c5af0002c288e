// The page in a real browser: Debian's chromium, headless, with a fresh profile each run.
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
