// The fixed console texts: the banner, and the usage text with the switches' lines that
// both programs share.
#include "run/banner.h"

#include "camera/cam_writer.h"
#include "lensmith_version.h"
#include "run/console_line.h"

#include <string>

namespace {

// The entries print in this order, and the last one, "Switches:", is the heading for the lines
// WriteUsage adds itself. LensmithTexts holds only a view of this array, so the array has to last
// as long as the program.
const char* const LensmithUsageLines[] = {
    "USAGE: LENSMITH <infile.ls> <camfile.cam> <datafile.zdf> [switches]",
    "",
    "infile.ls    - the decompiled demo file",
    "camfile.cam  - the output camera instructions file for ReMaic",
    "datafile.zdf - the area definition file for the level in the demo",
    "",
    "Switches:",
};

} // namespace

// The values follow the field order of ProgramTexts. The 2 and 1 are AreaArgument and
// OutputArgument, counted from 0 without the program's name: for "a.ls b.cam c.zdf" the area file
// is arguments[2] and the output arguments[1], as the first usage line shows them.
const ProgramTexts LensmithTexts = {
    "Lensmith", " for ReMaic", LensmithUsageLines, 2, 1, "CAM file", CamFileMarker,
    "Writing CAM file",
};

void WriteBanner(const ProgramTexts& texts)
{
    // BannerTail brings its own leading space, so nothing is put between it and the version.
    WriteConsoleLine(std::string(texts.Name) + " v. " + LensmithVersion + texts.BannerTail);
    WriteConsoleLine("by the Lensmith authors");
    WriteConsoleLine("");
}

void WriteUsage(const ProgramTexts& texts)
{
    static const char* const SwitchLines[] = {
        "/C           - use ChaseCam instead of player's view in undefined areas",
        "/Eentity     - focus on an entity different than 1",
        "/T           - track rockets and grenades fired by the player",
        "/Llength     - specify how long projectiles should be tracked in seconds",
        "/P           - allow areas to have priorities",
        "/V           - stop tracking projectiles when they fly out of current area",
    };
    for (const char* line : texts.UsageLines)
        WriteConsoleLine(line);
    for (const char* line : SwitchLines)
        WriteConsoleLine(line);
}
