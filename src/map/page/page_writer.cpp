// The page's frame: the head with the style, an empty body that the script fills, the data
// as a JSON script element and the script itself.
#include "map/page/page_writer.h"

#include "map/model/map_text.h"
#include "map/page/page_assets.h"

#include <cctype>

bool EndsWithFolded(std::string_view name, std::string_view end)
{
    if (name.size() < end.size())
        return false;
    std::string_view tail = name.substr(name.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != end[i])
            return false;
    return true;
}

bool IsPageName(std::string_view name)
{
    return EndsWithFolded(name, ".html") || EndsWithFolded(name, ".htm");
}

void DrawPage(const MapModel& map, const PagePlan& plan, PictureOut& picture)
{
    std::string& out = picture.Text;
    out += PageFileMarker;
    out += "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>Lensmap: ";
    AppendXmlText(out, map.LsName);
    out += " with ";
    AppendXmlText(out, map.AreaName);
    out += "</title>\n<style>\n";
    AppendPicture(picture, PageStyle());
    out += "</style>\n</head>\n<body>\n";
    out += "<noscript>This page plays the camera script with its own script; allow "
           "scripts to see it.</noscript>\n";
    // The data escapes "<", so nothing in it can close the element.
    out += "<script type=\"application/json\" id=\"lensmap-data\">";
    DrawPageData(map, plan, picture);
    out += "</script>\n<script>\n";
    AppendPicture(picture, PageScript());
    out += "</script>\n</body>\n</html>\n";
}
