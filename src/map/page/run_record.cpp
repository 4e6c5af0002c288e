// The run record's bytes: a header, a table of its four parts, then the parts, each at a
// multiple of 8 bytes so that a page can view the numbers in place. Every number is little
// endian. The record goes to its file as it is made.
#include "map/page/run_record.h"

#include "map/page/page_json.h"
#include "map/page/page_writer.h"
#include "map/page/record_bytes.h"

#include <algorithm>

namespace {

constexpr std::uint32_t RecordVersion = 3;
// Sizes both the table written by DrawRunRecord and the offset of the first part, so a new part
// needs this count and an entry in sizes.
constexpr std::uint32_t RecordParts = 4;

void AppendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

// At size 1 out holds only the opening brace, so the first member gets no comma. The name is
// written unescaped and must need no escapes.
void Field(std::string& out, const char* name)
{
    out += out.size() > 1 ? ",\"" : "\"";
    out += name;
    out += "\":";
}

std::string RunJson(const RecordedRun& run)
{
    std::string out = "{";
    Field(out, "status");
    out += std::to_string(run.Status);
    Field(out, "endedIn");
    AppendJsonString(out, run.EndedIn);
    Field(out, "areaErrorRow");
    out += std::to_string(run.AreaErrorRow);
    Field(out, "switchesRead");
    out += run.SwitchesRead ? "true" : "false";
    const RunSettings& settings = run.Settings;
    Field(out, "focusEntity");
    out += std::to_string(settings.Camera.FocusEntity);
    Field(out, "focusText");
    AppendJsonString(out, settings.FocusText);
    Field(out, "chaseCamera");
    out += settings.UseChaseCam ? "true" : "false";
    Field(out, "defaultView");
    AppendJsonString(out, settings.DefaultView);
    Field(out, "trackProjectiles");
    out += settings.Camera.TrackProjectiles ? "true" : "false";
    Field(out, "trackingTime");
    AppendJsonNumber(out, settings.Camera.TrackingTime);
    Field(out, "areaPriorities");
    out += settings.Camera.AreaPriorities ? "true" : "false";
    Field(out, "stopTrackingOutside");
    out += settings.Camera.StopTrackingOutside ? "true" : "false";
    out += "}";
    return out;
}

// DrawRunRecord writes this size before the table exists, so it must equal what DrawRowTable
// writes: 3 rows and 5 values give 16 + 120 + 40 = 176 bytes.
std::size_t RowTableSize(const AreaRows& rows)
{
    std::size_t rowsEnd = 16 + rows.Rows.size() * 40;
    return rowsEnd + Padding(rowsEnd) + rows.Values.size() * 8;
}

// Room for size more bytes at the end of the picture's text, to be written in place.
char* MoreText(PictureOut& out, std::size_t size)
{
    std::size_t at = out.Text.size();
    // Growing the text can move its buffer, so a pointer from an earlier call must not be used
    // after this one.
    out.Text.resize(at + size);
    return out.Text.data() + at;
}

// The row table goes to the record a piece at a time, never held whole (a million rows take
// 156 MB): each piece made in place, a row or a value at a time.
void DrawRowTable(PictureOut& out, const AreaRows& rows)
{
    char* at = MoreText(out, 16);
    at = PutU32(at, static_cast<std::uint32_t>(rows.Rows.size()));
    at = PutU32(at, static_cast<std::uint32_t>(rows.Values.size()));
    // An end too large for 32 bits is written as 0xFFFFFFFF instead of wrapping round to a small
    // number.
    at = PutU32(at, static_cast<std::uint32_t>(std::min<std::uint64_t>(rows.End, 0xFFFFFFFFu)));
    PutU32(at, rows.Incomplete ? 1u : 0u);
    // The division rounds down, so a piece holds whole rows and none is split between two pieces.
    constexpr std::size_t RowsInPiece = PictureWritePiece / 40;
    for (std::size_t first = 0; first < rows.Rows.size(); first += RowsInPiece) {
        std::size_t last = std::min(first + RowsInPiece, rows.Rows.size());
        at = MoreText(out, (last - first) * 40);
        for (std::size_t i = first; i < last; ++i) {
            const AreaRow& row = rows.Rows[i];
            // A row must fill exactly 40 bytes: three numbers take 12, the four single bytes 4 and
            // StayRow 4, which leaves 20 for the spans at two bytes each. A change here also needs
            // the 40s in this function and in RowTableSize.
            at = PutU32(at, row.Start);
            at = PutU32(at, row.ContentEnd);
            at = PutU32(at, row.FirstValue);
            *at++ = static_cast<char>(row.Kind);
            *at++ = static_cast<char>(row.Flags);
            *at++ = static_cast<char>(row.SpanCount);
            *at++ = '\0';
            for (const auto& span : row.Spans) {
                *at++ = static_cast<char>(span[0]);
                *at++ = static_cast<char>(span[1]);
            }
            at = PutU32(at, row.StayRow);
        }
        SpillPicture(out);
    }
    // Worked out from the row count, as RowTableSize does, and not from the length of the text,
    // which is not the table's own size.
    out.Text.append(Padding(16 + rows.Rows.size() * 40), '\0');
    constexpr std::size_t ValuesInPiece = PictureWritePiece / 8;
    for (std::size_t first = 0; first < rows.Values.size(); first += ValuesInPiece) {
        std::size_t last = std::min(first + ValuesInPiece, rows.Values.size());
        at = MoreText(out, (last - first) * 8);
        for (std::size_t i = first; i < last; ++i)
            at = PutDouble(at, rows.Values[i]);
        SpillPicture(out);
    }
}

} // namespace

bool IsRunRecordName(std::string_view name)
{
    return EndsWithFolded(name, ".lensrun");
}

void DrawRunRecord(PictureOut& out, const RecordedRun& run,
                   const std::vector<std::string>& pageData, std::string_view places,
                   const AreaRows& rows)
{
    // Made whole before anything is written, since the table of parts ahead of it needs its size.
    std::string runJson = RunJson(run);
    std::size_t pageDataSize = 0;
    for (const std::string& piece : pageData)
        pageDataSize += piece.size();
    // The order here must be the order in which the parts are written below, as the offsets are
    // summed from it.
    const std::size_t sizes[RecordParts] = {runJson.size(), pageDataSize, RowTableSize(rows),
                                            places.size()};
    out.Text += RunRecordMarker;
    AppendU32(out.Text, RecordVersion);
    AppendU32(out.Text, static_cast<std::uint32_t>(run.Status));
    AppendU32(out.Text, RecordParts);
    // Brings the header to 32 bytes: 16 of marker and four numbers of 4.
    AppendU32(out.Text, 0);
    // The header's 32 bytes and one offset and size of 4 bytes each per part put the first part at
    // 64.
    std::size_t at = 32 + 8 * RecordParts;
    for (std::size_t size : sizes) {
        AppendU32(out.Text, static_cast<std::uint32_t>(at));
        AppendU32(out.Text, static_cast<std::uint32_t>(size));
        // The table holds the size without padding, while the offset steps over it: a first part
        // of 301 bytes is entered as 64 and 301, and the next starts at 64 + 304 = 368.
        at += size + Padding(size);
    }
    out.Text += runJson;
    out.Text.append(Padding(runJson.size()), '\0');
    for (const std::string& piece : pageData)
        AppendPicture(out, piece);
    // The pieces form one part, so they are joined without gaps and padded once, by their total.
    // With no pieces this adds nothing.
    out.Text.append(Padding(pageDataSize), '\0');
    // Needs no padding after it, because 16 bytes, 40 a row and 8 a value always make a multiple
    // of 8.
    DrawRowTable(out, rows);
    AppendPicture(out, places);
    out.Text.append(Padding(places.size()), '\0');
}
