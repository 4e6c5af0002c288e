// The run record's bytes: a header, a table of its four parts, then the parts, each at a
// multiple of 8 bytes so that a page can view the numbers in place. Every number is little
// endian.
#include "map/page/run_record.h"

#include "map/page/page_json.h"
#include "map/page/page_writer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t RecordVersion = 3;
constexpr std::uint32_t RecordParts = 4;

void AppendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

void PadTo8(std::string& out)
{
    out.append((8 - out.size() % 8) % 8, '\0');
}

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

// Writes a number's four bytes at a place already made: a row table of a million rows is
// written a row at a time, not a byte at a time.
char* PutU32(char* at, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *at++ = static_cast<char>(value >> shift & 0xFF);
    return at;
}

std::string RowTable(const AreaRows& rows)
{
    std::size_t rowsEnd = 16 + rows.Rows.size() * 40;
    std::size_t valuesAt = rowsEnd + (8 - rowsEnd % 8) % 8;
    std::string out(valuesAt, '\0');
    char* at = PutU32(out.data(), static_cast<std::uint32_t>(rows.Rows.size()));
    at = PutU32(at, static_cast<std::uint32_t>(rows.Values.size()));
    at = PutU32(at, static_cast<std::uint32_t>(std::min<std::uint64_t>(rows.End, 0xFFFFFFFFu)));
    at = PutU32(at, rows.Incomplete ? 1u : 0u);
    for (const AreaRow& row : rows.Rows) {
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
    out.resize(valuesAt + rows.Values.size() * 8);
    at = out.data() + valuesAt;
    for (Real value : rows.Values) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        at = PutU32(at, static_cast<std::uint32_t>(bits));
        at = PutU32(at, static_cast<std::uint32_t>(bits >> 32));
    }
    return out;
}

} // namespace

bool IsRunRecordName(std::string_view name)
{
    return EndsWithFolded(name, ".lensrun");
}

std::string RunRecord(const RecordedRun& run, std::string_view pageData, std::string_view places,
                      const AreaRows& rows)
{
    std::string runJson = RunJson(run);
    std::string rowTable = RowTable(rows);
    const std::string_view parts[RecordParts] = {runJson, pageData, rowTable, places};
    std::string out(RunRecordMarker);
    std::size_t size = 32 + 8 * RecordParts;
    for (std::string_view part : parts)
        size += part.size() + 8;
    out.reserve(size);
    AppendU32(out, RecordVersion);
    AppendU32(out, static_cast<std::uint32_t>(run.Status));
    AppendU32(out, RecordParts);
    AppendU32(out, 0);
    std::size_t at = 32 + 8 * RecordParts;
    for (std::string_view part : parts) {
        AppendU32(out, static_cast<std::uint32_t>(at));
        AppendU32(out, static_cast<std::uint32_t>(part.size()));
        at += part.size() + (8 - part.size() % 8) % 8;
    }
    for (std::string_view part : parts) {
        out += part;
        PadTo8(out);
    }
    return out;
}
