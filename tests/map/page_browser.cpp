// Running chromium headless for the page's tests. As root it needs --no-sandbox; as any
// other user it keeps its sandbox.
#include "page_browser.h"

#include <gtest/gtest.h>

#include <filesystem>

// Assembles a headless chromium command line for one page, runs it and returns what it printed;
// the program path is fixed at build time, so tests check it for empty and skip before calling
// RunBrowser.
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
    // Counts across all tests in the process, so two runs in one scratch directory get profile-1
    // and profile-2.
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
    // The fragment is appended as it is and must bring its own "#": "page.html" with "#t=3" ends
    // in "/page.html#t=3".
    arguments.push_back("file://" + (scratch / page) + fragment);
    ChildEnd end = RunChild({.Program = BrowserProgram(), .Arguments = arguments, .Directory = scratch.Path});
    // A failed run is recorded without returning, so the profile is still removed.
    EXPECT_EQ(end.Status, 0) << end.Failure << end.Errors;
    std::filesystem::remove_all(profile);
    return end.Output;
}
