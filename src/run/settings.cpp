// The switches: /C, /E, /T, /L, /P and /V, their confirmation lines and their errors.
#include "run/settings.h"

#include "base/failure.h"
#include "run/console_line.h"
#include "text/numbers.h"
#include "text/text.h"

namespace {

void ReadEntitySwitch(RunSettings& settings, std::string_view number)
{
    // The tests below look at the value after it is stored in 16 bits, not at the number as typed.
    // Entity 1 is refused although it is the default, so "/E1" ends the run.
    WholeReading reading = TextToWhole(number);
    std::uint16_t entity = StoreWhole16(reading.Value);
    if (reading.Failed || entity == 0 || entity == 1)
        FailWith("Unknown entity number");
    settings.Camera.FocusEntity = entity;
    WriteConsoleLine("Entity set to " + WholeToText(entity));
}

void ReadTrackingTimeSwitch(RunSettings& settings, std::string_view number)
{
    RealReading reading = TextToReal(number);
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative ones.
    if (reading.Failed || !(reading.Value > 0))
        FailWith("Bad projectile tracking time");
    settings.Camera.TrackingTime = reading.Value;
    WriteConsoleLine("Projectile tracking time set to " + RealToText(reading.Value, 2));
}

void ReadSwitch(RunSettings& settings, std::string_view argument)
{
    argument = CutText(argument);
    // The length test comes first because argument[1] and substr(2) need two characters. Anything
    // without a leading "-" or "/" is passed over silently.
    if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/'))
        return;
    // Empty for a bare "/E" or "/L"; "/E300" gives "300".
    std::string_view number = argument.substr(2);
    switch (UpperLetter(argument[1])) {
    case 'C':
        settings.UseChaseCam = true;
        break;
    case 'E':
        ReadEntitySwitch(settings, number);
        break;
    case 'T':
        settings.Camera.TrackProjectiles = true;
        break;
    case 'P':
        settings.Camera.AreaPriorities = true;
        break;
    case 'V':
        settings.Camera.StopTrackingOutside = true;
        break;
    case 'L':
        ReadTrackingTimeSwitch(settings, number);
        break;
    // An unknown letter is ignored and the run goes on.
    default:
        break;
    }
}

} // namespace

void ReadRunSettings(RunSettings& settings, std::span<const std::string> arguments)
{
    settings = RunSettings{};
    // A repeated switch overwrites the earlier one: "/E2 /E5" confirms both and keeps 5.
    for (std::size_t i = FirstSwitch; i < arguments.size(); ++i)
        ReadSwitch(settings, arguments[i]);

    // Done after all switches are read, so "/C /E5" and "/E5 /C" both give "stay e5~0.3 e5~0.3
    // e5+30".
    settings.FocusText = WholeToText(settings.Camera.FocusEntity);
    if (settings.UseChaseCam) {
        const std::string& focus = settings.FocusText;
        settings.DefaultView =
            "stay e" + focus + "~0.3 e" + focus + "~0.3 e" + focus + "+30";
    }
}
