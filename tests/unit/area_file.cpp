// Area files for the tests: scratch files read through the line reader into an AreaList.
#include "area_file.h"

#include "areas/area_reader.h"
#include "platform/files.h"
#include "text/line_reader.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

// The buffer size of a run's area file reader.
constexpr std::size_t AreaBufferSize = 64 * 1024;

} // namespace

void ReadAreaText(std::string_view text, AreaList& list)
{
    // Declared first, so it is destroyed last, after the file in it has been closed or dropped.
    ScratchDir scratch;
    std::string name = scratch / "level.zdf";
    WriteFile(name, text);
    PlatformFile file;
    int code = OpenForReading(name, file);
    // FAIL returns from the function at once, which gtest allows only where the return type is
    // void; hence the list is an out parameter.
    if (code != 0)
        FAIL() << "cannot open the scratch file " << name << ": " << code;
    LineReader reader;
    StartLineReader(reader, file, "reading area file " + name, AreaBufferSize);
    try {
        ReadAreaFile(reader, list);
    } catch (const RunEnd&) {
        // The file is let go here because the rethrow skips the CloseFile below.
        DropFile(reader.File);
        throw;
    }
    EXPECT_EQ(CloseFile(reader.File), 0);
}

std::string AreaTextError(std::string_view text)
{
    AreaList list;
    AreaListGuard guard{list};
    try {
        ReadAreaText(text, list);
    } catch (const RunEnd& end) {
        // Any other kind of ending is returned in parentheses with its status, so a comparison
        // with the expected error line shows what happened.
        if (!end.DataError || end.Status != StatusDataError)
            return "(ended with status " + std::to_string(end.Status) + ": " + end.Line + ")";
        return end.Line;
    }
    return "(read without an error)";
}

std::vector<const AreaRecord*> ListRecords(const AreaList& list)
{
    // The pointers refer to the list's own records, in list order, and are good only while those
    // records live.
    std::vector<const AreaRecord*> records;
    for (const AreaRecord* record = list.Head; record != nullptr; record = record->Next)
        records.push_back(record);
    return records;
}
