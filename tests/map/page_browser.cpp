// Running chromium headless for the page's tests. As root it needs --no-sandbox; as any
// other user it keeps its sandbox.
#include "page_browser.h"

#include <gtest/gtest.h>

#include <unistd.h>

std::string BrowserProgram()
{
    return LENSMAP_BROWSER;
}

std::string NoBrowserText()
{
    return "no chromium was found: the page's browser tests are skipped (install Debian's "
           "chromium, or set LENSMITH_CHROMIUM when configuring; .ci/run installs it)";
}

std::string RunBrowser(const Scratch& scratch, const std::string& page, const std::string& fragment,
                       const std::vector<std::string>& switches)
{
    static int runs = 0;
    std::string profile = scratch.Path("profile-" + std::to_string(++runs));
    std::string command = Quoted(BrowserProgram()) +
                          " --headless --disable-gpu --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --force-color-profile=srgb"
                          " --hide-scrollbars --virtual-time-budget=3000"
                          " --user-data-dir=" + Quoted(profile);
    if (geteuid() == 0)
        command += " --no-sandbox";
    for (const std::string& option : switches)
        command += " " + Quoted(option);
    command += " " + Quoted("file://" + scratch.Path(page) + fragment) +
               " >.browser-out 2>.browser-errors";
    int status = Shell(scratch, command);
    EXPECT_EQ(status, 0) << scratch.Read(".browser-errors");
    std::string out = scratch.Read(".browser-out");
    std::filesystem::remove_all(profile);
    return out;
}
