// The picture as it is drawn: the writers append to a small text that goes to the picture
// file in pieces, so that a picture of a million areas is never held whole.
#pragma once

#include "platform/files.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How much of the picture goes to the system in one write: a few milliseconds of a disk's
// time, between which a stop request is heard.
inline constexpr std::size_t PictureWritePiece = 1 << 20;

struct PictureOut {
    std::string Text;             // drawn and not yet written
    PlatformFile* File = nullptr; // where the picture goes; none: Text gathers it whole, or
                                  // with Holding the pieces go to Held
    std::string Writing;          // the step a failed write names: "writing SVG file NAME"
    bool Holding = false;
    std::vector<std::string> Held; // the pieces before Text, in order: a text held whole
                                   // without one copy of it all each time it grows
};

// Hands Text to the file once it holds a piece or more, with a stop question after each
// piece; a failed write or a stop ends the run. Without a file it does nothing, or with
// Holding it moves Text to Held.
void SpillPicture(PictureOut& out);

// All that a picture without a file holds.
std::size_t HeldSize(const PictureOut& out);

// Appends text drawn elsewhere: with a file, written in pieces straight from text.
void AppendPicture(PictureOut& out, std::string_view text);

// Hands all that Text still holds to the file, or with Holding to Held.
void EndPicture(PictureOut& out);
