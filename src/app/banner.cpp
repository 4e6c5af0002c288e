// The fixed console texts.
#include "app/banner.h"

#include "app/console_line.h"
#include "lensmith_version.h"

#include <string>

// The texts go out line by line through WriteConsoleLine, which hands a failed write to AbortRun.
// WriteUsage ends with WriteSwitchUsage, which can also be called alone for just the switch lines.
void WriteBanner()
{
    WriteConsoleLine(std::string("Lensmith v. ") + LensmithVersion + " for ReMaic");
    WriteConsoleLine("by the Lensmith authors");
    WriteConsoleLine("");
}

void WriteUsage()
{
    // The entries carry no line end, since WriteConsoleLine adds it; an empty entry gives a blank
    // line.
    static const char* const Lines[] = {
        "USAGE: LENSMITH <infile.ls> <camfile.cam> <datafile.zdf> [switches]",
        "",
        "infile.ls    - the decompiled demo file",
        "camfile.cam  - the output camera instructions file for ReMaic",
        "datafile.zdf - the area definition file for the level in the demo",
        "",
        "Switches:",
    };
    for (const char* line : Lines)
        WriteConsoleLine(line);
    // Has to come last, because the table above ends with the heading these lines stand under.
    WriteSwitchUsage();
}

void WriteSwitchUsage()
{
    static const char* const Lines[] = {
        "/C           - use ChaseCam instead of player's view in undefined areas",
        "/Eentity     - focus on an entity different than 1",
        "/T           - track rockets and grenades fired by the player",
        "/Llength     - specify how long projectiles should be tracked in seconds",
        "/P           - allow areas to have priorities",
        "/V           - stop tracking projectiles when they fly out of current area",
    };
    for (const char* line : Lines)
        WriteConsoleLine(line);
}
