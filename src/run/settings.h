// RunSettings, read from the switches once at the start of the run.
#pragma once

#include "camera/camera_state.h"

#include <cstdint>
#include <span>
#include <string>

struct RunSettings {
    bool UseChaseCam = false;
    CameraSwitches Camera;             // /E, /T, /L, /P and /V
    std::string FocusText = "1";
    std::string DefaultView = "eyes";  // the view that takes over outside every area
};

// The switches start at the fourth argument, after the three file names.
inline constexpr std::size_t FirstSwitch = 3;

// Reads the switches from the fourth argument on (arguments exclude the program's name),
// confirms /E and /L on the console, and ends the run through FailWith on a bad switch.
void ReadRunSettings(RunSettings& settings, std::span<const std::string> arguments);
