// RunSettings, read from the switches once at the start of the run.
#pragma once

#include "text/real.h"

#include <cstdint>
#include <span>
#include <string>

struct RunSettings {
    bool UseChaseCam = false;
    std::uint16_t FocusEntity = 1;
    bool TrackProjectiles = false;
    Real TrackingTime = 1;
    bool AreaPriorities = false;
    bool StopTrackingOutside = false;
    std::string FocusText = "1";
    std::string DefaultView = "eyes";
};

// Reads the switches from the fourth argument on (arguments exclude the program's name),
// confirms /E and /L on the console, and ends the run through FailWith on a bad switch.
void ReadRunSettings(RunSettings& settings, std::span<const std::string> arguments);
