// The studio's frame: the page's head with the studio's style, the run's data when there is
// a run, lensmap.wasm as base64 text, and the script, which the studio also starts as its
// worker from the element's own text. A lensmap built without lensmap.wasm (lensmap.wasm
// itself among them, which cannot hold itself) writes the element empty, saying why.
#include "map/page/studio_writer.h"

#include "map/model/map_text.h"
#include "map/page/page_writer.h"
#include "map/page/studio_assets.h"

namespace {

void AppendBase64(std::string& out, std::string_view bytes)
{
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t left = bytes.size() - i;
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[i + 2]);
        out += Digits[(group >> 18) & 63];
        out += Digits[(group >> 12) & 63];
        out += left > 1 ? Digits[(group >> 6) & 63] : '=';
        out += left > 2 ? Digits[group & 63] : '=';
        if ((i / 3 + 1) % 32 == 0)
            out += '\n';
    }
}

// The run's map and plan, or none for the blank studio.
void DrawFrame(PictureOut& picture, const std::string& title, const MapModel* map,
               const PagePlan* plan)
{
    std::string& out = picture.Text;
    out += PageFileMarker;
    out += "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>";
    AppendXmlText(out, title);
    out += "</title>\n<style>\n";
    AppendPicture(picture, StudioStyle());
    out += "</style>\n</head>\n<body>\n";
    out += "<noscript>The studio runs with its own script; allow scripts to use it.</noscript>\n";
    // The data escapes "<" and base64 has none, so nothing in them can close the element.
    if (map != nullptr) {
        out += "<script type=\"application/json\" id=\"lensmap-data\">";
        DrawPageData(*map, *plan, picture);
        out += "</script>\n";
    }
    if (StudioModule().empty())
        out += "<script type=\"application/octet-stream\" id=\"lensmap-module\" data-missing=\""
               "This studio was written by a lensmap that holds no lensmap.wasm (lensmap.wasm "
               "itself, which cannot hold itself, or a build without Emscripten), so it cannot "
               "cut the script. Write it with a native lensmap built with Emscripten.\">\n";
    else
        out += "<script type=\"application/octet-stream\" id=\"lensmap-module\">\n";
    AppendBase64(out, StudioModule());
    SpillPicture(picture);
    // lensdraft.wasm, for Place camera and Draft areas; without it those say so.
    out += "\n</script>\n<script type=\"application/octet-stream\" id=\"lensdraft-module\">\n";
    AppendBase64(out, StudioDraftModule());
    SpillPicture(picture);
    out += "\n</script>\n<script id=\"studio-script\">\n";
    AppendPicture(picture, StudioScript());
    out += "</script>\n</body>\n</html>\n";
}

} // namespace

bool IsStudioName(std::string_view name)
{
    return EndsWithFolded(name, "studio.html") || EndsWithFolded(name, "studio.htm");
}

void DrawStudio(const MapModel& map, const PagePlan& plan, PictureOut& picture)
{
    DrawFrame(picture, "Lensmith Studio: " + map.LsName + " with " + map.AreaName, &map, &plan);
}

std::string DrawBlankStudio()
{
    PictureOut picture;
    DrawFrame(picture, "Lensmith Studio", nullptr, nullptr);
    return std::move(picture.Text);
}
