// Writing the picture as it is drawn, a piece at a time.
#include "map/model/picture_out.h"

#include "base/failure.h"
#include "platform/process.h"

#include <algorithm>
#include <utility>

namespace {

// Writes all of text in pieces, asking for a stop after each.
void WritePieces(PictureOut& out, std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); at += PictureWritePiece) {
        std::size_t size = std::min(PictureWritePiece, text.size() - at);
        std::size_t written = 0;
        if (int code = WriteAll(*out.File, text.data() + at, size, written))
            AbortRun(code, out.Writing);
        if (int request = StopRequested())
            StopRun(request);
    }
}

// A held piece keeps Text's own room, never copied; Text takes room for the next piece and
// the last member that takes it past a piece, as a rule a few hundred bytes.
void HoldText(PictureOut& out)
{
    if (out.Text.empty())
        return;
    out.Held.push_back(std::move(out.Text));
    out.Text = std::string();
    out.Text.reserve(PictureWritePiece + PictureWritePiece / 16);
}

} // namespace

void SpillPicture(PictureOut& out)
{
    if (out.Text.size() < PictureWritePiece)
        return;
    if (out.File != nullptr) {
        WritePieces(out, out.Text);
        out.Text.clear();
    } else if (out.Holding) {
        HoldText(out);
    }
}

std::size_t HeldSize(const PictureOut& out)
{
    std::size_t size = out.Text.size();
    for (const std::string& piece : out.Held)
        size += piece.size();
    return size;
}

void AppendPicture(PictureOut& out, std::string_view text)
{
    if (out.File == nullptr) {
        out.Text += text;
        return;
    }
    if (out.Text.size() + text.size() < PictureWritePiece) {
        out.Text += text;
        return;
    }
    WritePieces(out, out.Text);
    out.Text.clear();
    WritePieces(out, text);
}

void EndPicture(PictureOut& out)
{
    if (out.File == nullptr) {
        if (out.Holding)
            HoldText(out);
        return;
    }
    WritePieces(out, out.Text);
    out.Text.clear();
}
