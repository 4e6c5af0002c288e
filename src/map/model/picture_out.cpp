// Writing the picture as it is drawn, a piece at a time.
#include "map/model/picture_out.h"

#include "base/failure.h"
#include "platform/process.h"

#include <algorithm>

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

} // namespace

void SpillPicture(PictureOut& out)
{
    if (out.File == nullptr || out.Text.size() < PictureWritePiece)
        return;
    WritePieces(out, out.Text);
    out.Text.clear();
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
    if (out.File == nullptr)
        return;
    WritePieces(out, out.Text);
    out.Text.clear();
}
