// The page in headless chromium: at cut times and just before them it shows the camera and
// target of the CAM line in force in lensmith's CAM file for the same inputs; a screenshot
// shows the active camera's highlight and a camera's eye that is not blank; it renders with
// the network off and holds no address; hostile names cannot break out of its data.
#include "map_cases.h"
#include "map_fixture.h"
#include "map_image.h"
#include "page_browser.h"
#include "shot_demos.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

// Runs lensmap into page.html and lensmith into out.cam for the same inputs.
void WritePageAndCam(const ScratchDir& scratch, const MapInputs& inputs)
{
    WriteFile(scratch / "demo.ls", inputs.Demo);
    WriteFile(scratch / "level.zdf", inputs.Areas);
    std::vector<std::string> map{"demo.ls", "level.zdf", "page.html"};
    std::vector<std::string> cam{"demo.ls", "out.cam", "level.zdf"};
    map.insert(map.end(), inputs.Switches.begin(), inputs.Switches.end());
    cam.insert(cam.end(), inputs.Switches.begin(), inputs.Switches.end());
    ChildEnd page = RunLensmapIn(scratch, map);
    ASSERT_EQ(page.Status, 0) << page.Output;
    ChildEnd lensmith = RunLensmithIn(scratch, cam);
    ASSERT_EQ(lensmith.Status, 0) << lensmith.Output;
}

class PageInBrowser : public testing::TestWithParam<MapCase> {};

TEST_P(PageInBrowser, ShowsTheCamLineInForceAtEveryCutAndJustBefore)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    WritePageAndCam(scratch, GetParam().Inputs);
    std::vector<CamLine> lines = ReadCamLines(ReadFile(scratch / "out.cam").value_or(""));
    ASSERT_GT(lines.size(), 2u);
    // The film starts at the demo's first block, the page without a fragment there.
    double start = std::strtod(AttributeOf(RunBrowser(scratch, "page.html", "", {"--dump-dom"}), "now",
                                           "data-time").c_str(), nullptr);
    std::set<std::string> times;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        times.insert(lines[i].TimeText);
        if (lines[i].Time - 0.001 >= start)
            times.insert(TimeText(lines[i].Time - 0.001));
    }
    for (const std::string& time : times) {
        double t = std::strtod(time.c_str(), nullptr);
        std::string dom = RunBrowser(scratch, "page.html", "#t=" + time, {"--dump-dom"});
        InForce expected = InForceAt(lines, t);
        EXPECT_EQ(AttributeOf(dom, "now", "data-time"), TimeText(t)) << "at " << time;
        EXPECT_EQ(AttributeOf(dom, "now", "data-camera"), expected.Camera) << "at " << time;
        EXPECT_EQ(AttributeOf(dom, "now", "data-look"), expected.Look) << "at " << time;
        EXPECT_EQ(CurrentRowStart(dom), expected.Since) << "at " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, PageInBrowser, testing::ValuesIn(MapCases()),
                         [](const testing::TestParamInfo<MapCase>& info) { return info.param.Name; });

TEST(PageInBrowser, OpensTheShotOfTheFragment)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    WritePageAndCam(scratch, {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {}});
    std::string dom = RunBrowser(scratch, "page.html", "#shot=2", {"--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "now", "data-shot"), "2");
    EXPECT_EQ(AttributeOf(dom, "now", "data-time"), "3.00000000");
    // Any other fragment opens the demo's start.
    dom = RunBrowser(scratch, "page.html", "#t=nonsense", {"--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "now", "data-time"), "0.00000000");
}

// A path a few units wide far from 0, where one more grid step gives the same number: the
// page still draws its views and opens, as the picture's grid ends there too.
TEST(PageInBrowser, DrawsAGridFarFromZero)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", LsBlock("1.000000", {{"1", 500, 1e30, 0, {}}}) +
                                       LsBlock("2.000000", {{"1", 580, 1e30, 0, {}}}));
    WriteFile(scratch / "level.zdf", CrLf({"# no area, so the frame is the path's"}));
    ChildEnd map = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "page.html"});
    ASSERT_EQ(map.Status, 0) << map.Output;
    std::string dom = RunBrowser(scratch, "page.html", "#t=2", {"--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "now", "data-time"), "2.00000000");
}

// Runs lensmap on the demo in the two rooms into page.html.
void WriteShotPage(const ScratchDir& scratch, const std::string& demo,
                   const std::vector<std::string>& switches)
{
    WriteFile(scratch / "demo.ls", demo);
    WriteFile(scratch / "level.zdf", TwoRooms());
    std::vector<std::string> arguments{"demo.ls", "level.zdf", "page.html"};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    ChildEnd outcome = RunLensmapIn(scratch, arguments);
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
}

// The page lists the shots the film shows and no others, names a tracked projectile only
// while the camera looks at it, and lists the checks as the console does.
TEST(PageInBrowser, ShowsOnlyTheShotsTheFilmShows)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    // The second "view e4" at 4 changes nothing: shot 2 goes on, and there are three shots.
    WriteShotPage(scratch, NeedlessViewLine(), {"/E4", "/T"});
    std::string dom = RunBrowser(scratch, "page.html", "#t=4.1", {"--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "now", "data-shot"), "2");
    EXPECT_EQ(CurrentRowStart(dom), "3.00000000");
    EXPECT_EQ(AttributeOf(dom, "shots", "aria-rowcount"), "3");
    // Rocket 9 is followed from 2 to 4, but the cameras look at a point and at entity 4.
    for (const char* time : {"#t=2.5", "#t=3.5"}) {
        dom = RunBrowser(scratch, "page.html", time, {"--dump-dom"});
        std::smatch now;
        ASSERT_TRUE(std::regex_search(dom, now, std::regex("<div id=\"now\"[^>]*>([^<]*)<")));
        EXPECT_EQ(now.str(1).find("tracked"), std::string::npos) << time << ": " << now.str(1);
    }

    // A demo that starts late opens its first shot, the header's, by #shot=1.
    WriteShotPage(scratch, LateStart(), {"/E4"});
    dom = RunBrowser(scratch, "page.html", "#shot=1", {"--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "now", "data-shot"), "1");
    EXPECT_EQ(AttributeOf(dom, "now", "data-time"), "0.64600000");

    // Three kinds of check, each fifty and the line that counts the rest (of 60, 119 and 60).
    WriteShotPage(scratch, Flicker(), {"/E4"});
    dom = RunBrowser(scratch, "page.html", "", {"--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "checks", "aria-rowcount"), "153");

    // An entity named by /E that the demo never shows.
    WriteShotPage(scratch, LostBelow(), {"/E7"});
    dom = RunBrowser(scratch, "page.html", "", {"--dump-dom"});
    EXPECT_NE(dom.find(">the focus entity 7 never appears in the demo, so the camera takes it "
                       "as standing at (0, 0, 0)<"),
              std::string::npos);
}

int CountColour(const Image& image, const Colour& colour)
{
    int count = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            count += PixelAt(image, x, y) == colour;
    return count;
}

TEST(PageInBrowser, AScreenshotShowsTheActiveCameraAndWhatItSees)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    if (!HaveTool("pngtopnm"))
        GTEST_SKIP() << "pngtopnm (netpbm) is missing; .ci/run installs it";
    ScratchDir scratch;
    WritePageAndCam(scratch, {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {"/T"}});
    RunBrowser(scratch, "page.html", "#t=3.2", {"--window-size=1280,1000", "--screenshot=" + (scratch / "page.png")});
    ChildEnd ppm = RunToolIn(scratch, "pngtopnm", {"page.png"});
    ASSERT_EQ(ppm.Status, 0) << ppm.Errors;
    Image image = ReadPpm(ppm.Output);
    ASSERT_GT(image.Width, 0);
    // The highlight is drawn only for the active camera: its ring and its sight line.
    EXPECT_GT(CountColour(image, HexColour("#9a0050")), 200);
    // The camera's eye: its background, and lines drawn over it within its bounds.
    Colour background = HexColour("#16202a");
    int left = image.Width, right = -1, top = image.Height, bottom = -1;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            if (PixelAt(image, x, y) == background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right - left, 100) << "no camera's eye in the screenshot";
    ASSERT_GE(bottom - top, 60);
    int drawn = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            drawn += PixelAt(image, x, y) != background;
    EXPECT_GT(drawn, 300) << "the camera's eye is blank";
}

TEST(PageInBrowser, RendersWithTheNetworkOffAndHoldsNoAddress)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    WritePageAndCam(scratch, {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {"/T"}});
    // Every name resolves to nothing and every connection goes to a closed port.
    std::string dom = RunBrowser(scratch, "page.html", "#t=7.25",
                                 {"--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9",
                                  "--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "now", "data-time"), "7.25000000");
    EXPECT_EQ(AttributeOf(dom, "now", "data-look"), "e42");
    std::string page = ReadFile(scratch / "page.html").value_or("");
    std::string rest = std::regex_replace(page, std::regex("http://www\\.w3\\.org/[0-9]{4}/[a-z]+"), "");
    for (const char* outside : {"://", "src=", "href=", "url(", "@import", "<link", "<img", "<iframe",
                                "fetch(", "XMLHttpRequest", "WebSocket", "EventSource", "sendBeacon",
                                "import("})
        EXPECT_EQ(rest.find(outside), std::string::npos) << outside;
}

// Where colours repeat, the shot list and the current camera name the camera by its label.
TEST(PageInBrowser, NamesCamerasThatShareAColourByTheirLabels)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    WritePageAndCam(scratch, {LsBlock("1.000000", {{"1", 50, 50, 50, {}}}) +
                                  LsBlock("2.000000", {{"1", 150, 50, 50, {}}}) +
                                  LsBlock("3.000000", {{"1", 1150, 50, 50, {}}}),
                              RoomsInARow(), {}});
    std::string dom = RunBrowser(scratch, "page.html", "#t=3", {"--dump-dom"});
    // The first two rooms share their colours with the last two, far away; the third room's
    // camera has a colour of its own.
    EXPECT_NE(dom.find("S1: area line 2<"), std::string::npos);
    EXPECT_NE(dom.find("S12: area line 24"), std::string::npos);
    EXPECT_NE(dom.find(">S2: area line 4<"), std::string::npos);
    EXPECT_EQ(dom.find("S3:"), std::string::npos) << "a camera with a colour of its own is labelled";
}

TEST(PageInBrowser, HostileNamesStayText)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    // A directory "x<" with a file "script>.ls" gives the LS file the name "x</script>.ls";
    // the C switch ignores what follows its letter, so the switch text is free.
    std::filesystem::create_directories(scratch / "x<");
    WriteFile(scratch / "x</script>.ls", ExampleFile("demo.ls"));
    WriteFile(scratch / "level.zdf", ExampleFile("level.zdf"));
    std::string hostile = "/C\"'</script><script>document.title='owned'</script>\x01\x7f\xff\u2028";
    ChildEnd outcome = RunLensmapIn(scratch, {"x</script>.ls", "level.zdf", "page.HTM", hostile});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::string page = ReadFile(scratch / "page.HTM").value_or("");
    // Only the page's own two script elements end.
    std::size_t ends = 0;
    for (std::size_t at = page.find("</script"); at != page.npos; at = page.find("</script", at + 1))
        ++ends;
    EXPECT_EQ(ends, 2u);
    std::string dom = RunBrowser(scratch, "page.HTM", "#t=3", {"--dump-dom"});
    EXPECT_EQ(AttributeOf(dom, "now", "data-time"), "3.00000000");
    std::smatch title;
    ASSERT_TRUE(std::regex_search(dom, title, std::regex("<title>([^<]*)</title>")));
    EXPECT_EQ(title.str(1).rfind("Lensmap: x&lt;/script&gt;.ls", 0), 0u) << "the switch text ran";
    EXPECT_NE(dom.find("x&lt;/script&gt;.ls with level.zdf"), std::string::npos);
}

} // namespace
