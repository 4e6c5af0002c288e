// The run record's bytes: a header, a table of its three parts, then the parts, each at a
// multiple of 8 bytes so that a page can view the numbers in place. Every number is little
// endian.
#include "map/page/run_record.h"

#include "map/page/page_json.h"
#include "map/page/page_writer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t RecordVersion = 2;
constexpr std::uint32_t RecordParts = 3;

void AppendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

void AppendReal(std::string& out, Real value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    AppendU32(out, static_cast<std::uint32_t>(bits));
    AppendU32(out, static_cast<std::uint32_t>(bits >> 32));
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

std::string RowTable(const AreaRows& rows)
{
    std::string out;
    out.reserve(16 + rows.Rows.size() * 40 + rows.Values.size() * 8 + 8);
    AppendU32(out, static_cast<std::uint32_t>(rows.Rows.size()));
    AppendU32(out, static_cast<std::uint32_t>(rows.Values.size()));
    AppendU32(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(rows.End, 0xFFFFFFFFu)));
    AppendU32(out, rows.Incomplete ? 1u : 0u);
    for (const AreaRow& row : rows.Rows) {
        AppendU32(out, row.Start);
        AppendU32(out, row.ContentEnd);
        AppendU32(out, row.FirstValue);
        out += static_cast<char>(row.Kind);
        out += static_cast<char>(row.Flags);
        out += static_cast<char>(row.SpanCount);
        out += '\0';
        for (const auto& span : row.Spans) {
            out += static_cast<char>(span[0]);
            out += static_cast<char>(span[1]);
        }
        AppendU32(out, row.StayRow);
    }
    PadTo8(out);
    for (Real value : rows.Values)
        AppendReal(out, value);
    return out;
}

} // namespace

bool IsRunRecordName(std::string_view name)
{
    return EndsWithFolded(name, ".lensrun");
}

std::string RunRecord(const RecordedRun& run, std::string_view pageData, const AreaRows& rows)
{
    std::string parts[RecordParts] = {RunJson(run), std::string(pageData), RowTable(rows)};
    std::string out(RunRecordMarker);
    AppendU32(out, RecordVersion);
    AppendU32(out, static_cast<std::uint32_t>(run.Status));
    AppendU32(out, RecordParts);
    AppendU32(out, 0);
    std::size_t at = 32 + 8 * RecordParts;
    for (const std::string& part : parts) {
        AppendU32(out, static_cast<std::uint32_t>(at));
        AppendU32(out, static_cast<std::uint32_t>(part.size()));
        at += part.size() + (8 - part.size() % 8) % 8;
    }
    for (const std::string& part : parts) {
        out += part;
        PadTo8(out);
    }
    return out;
}
