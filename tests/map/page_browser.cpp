// Running chromium headless for the page's tests. As root it needs --no-sandbox; as any
// other user it keeps its sandbox.
#include "page_browser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

// Runs chromium on a page and reads back what it showed, along with what the CAM file says it
// should show. RunBrowser returns the browser's output, which AttributeOf and CurrentRowStart
// search as text with regular expressions. On the other side, ReadCamLines splits the CAM text
// into lines and InForceAt replays them up to a time, giving the strings to compare.
std::string BrowserProgram()
{
    return LENSMAP_BROWSER;
}

std::string NoBrowserText()
{
    return "no chromium was found: the page's browser tests are skipped (install Debian's "
           "chromium, or set LENSMITH_CHROMIUM when configuring; .ci/run installs it)";
}

std::string RunBrowser(const ScratchDir& scratch, const std::string& page, const std::string& fragment,
                       const std::vector<std::string>& switches)
{
    // Counts the runs of this process, so each gets its own profile directory: profile-1,
    // profile-2 and so on.
    static int runs = 0;
    std::string profile = scratch / ("profile-" + std::to_string(++runs));
    std::vector<std::string> arguments{
        "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--force-color-profile=srgb",
        "--hide-scrollbars", "--virtual-time-budget=3000", "--user-data-dir=" + profile,
    };
    if (RunningAsRoot())
        arguments.push_back("--no-sandbox");
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    arguments.push_back("file://" + (scratch / page) + fragment);
    ChildEnd end = RunChild({.Program = BrowserProgram(), .Arguments = arguments, .Directory = scratch.Path});
    // A failed run is recorded but does not stop here: the caller still gets whatever output there
    // was.
    EXPECT_EQ(end.Status, 0) << end.Failure << end.Errors;
    std::filesystem::remove_all(profile);
    return end.Output;
}

std::vector<CamLine> ReadCamLines(const std::string& cam)
{
    std::vector<CamLine> lines;
    for (std::string line : SplitLines(cam, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Without a blank, find gives npos and npos + 1 wraps to 0, so the whole line becomes both
        // time text and instruction.
        std::size_t blank = line.find(' ');
        lines.push_back({line.substr(0, blank), std::strtod(line.c_str(), nullptr), line.substr(blank + 1)});
    }
    return lines;
}

InForce InForceAt(const std::vector<CamLine>& lines, double t)
{
    InForce state;
    // Throws std::out_of_range when there are fewer than two lines.
    const std::string& defaultView = lines.at(1).Instruction;
    // The inner loop advances i. The walk stops at the first line later than t, so the lines must
    // be in time order.
    for (std::size_t i = 0; i < lines.size() && lines[i].Time <= t;) {
        // The lines of one time together: they change the shot or leave it as it was.
        std::string before = state.Camera + '|' + state.Look;
        const std::string& time = lines[i].TimeText;
        for (; i < lines.size() && lines[i].TimeText == time; ++i) {
            const std::string& text = lines[i].Instruction;
            // Tested before "stay ", since a default view that begins that way must be kept whole.
            if (text == defaultView)
                state.Camera = text;
            else if (text.rfind("stay ", 0) == 0)
                state.Camera = text.substr(5);
            else if (text.rfind("view ", 0) == 0)
                state.Look = text.substr(5);
            else
                state.Camera = text;
        }
        // Compares the net result of the group: repeating "view e4" at 4 leaves Since at the
        // earlier time.
        if (state.Camera + '|' + state.Look != before)
            state.Since = time;
    }
    return state;
}

std::string AttributeOf(const std::string& dom, const std::string& id, const std::string& name)
{
    std::smatch found;
    // The id enters the pattern unescaped, so it must hold no regex characters.
    std::regex element("<[a-z]+ id=\"" + id + "\"[^>]*>");
    if (!std::regex_search(dom, found, element))
        return "(no element " + id + ")";
    std::smatch value;
    std::string tag = found.str();
    // The leading blank keeps a name such as "time" from matching inside "data-time".
    if (!std::regex_search(tag, value, std::regex(" " + name + "=\"([^\"]*)\"")))
        return "(no " + name + ")";
    return Unescape(value.str(1));
}

std::string CurrentRowStart(const std::string& dom)
{
    std::smatch found;
    if (!std::regex_search(dom, found, std::regex("<div class=\"shot-row[^\"]*current[^\"]*\"[^>]*><span role=\"gridcell\">[0-9]+[^<]*</span><span role=\"gridcell\">([^<]*)</span>")))
        return "(no current row)";
    return found.str(1);
}

std::string TimeText(double t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.8f", t);
    return text;
}
