// Area files for the tests: scratch files read through the line reader into an AreaList.
#include "area_file.h"

#include "areas/area_reader.h"
#include "platform/files.h"
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// The buffer size of a run's area file reader.
constexpr std::size_t AreaBufferSize = 64 * 1024;

// Removes the scratch file when the reading is over.
struct ScratchFile {
    std::string Name;
    ~ScratchFile() { std::filesystem::remove(Name); }
};

} // namespace

std::string WriteScratchFile(std::string_view bytes)
{
    // Tests of several trees may run at once: the name carries a random part.
    std::random_device random;
    std::string name = (std::filesystem::temp_directory_path() /
                        ("lensmith-area-" + std::to_string(random()) + "-" +
                         std::to_string(random()) + ".zdf"))
                           .string();
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        ADD_FAILURE() << "cannot write the scratch file " << name;
    return name;
}

void ReadAreaText(std::string_view text, AreaList& list)
{
    ScratchFile scratch{WriteScratchFile(text)};
    PlatformFile file;
    int code = OpenForReading(scratch.Name, file);
    if (code != 0)
        FAIL() << "cannot open the scratch file " << scratch.Name << ": " << code;
    LineReader reader;
    StartLineReader(reader, file, "reading area file " + scratch.Name, AreaBufferSize);
    try {
        ReadAreaFile(reader, list);
    } catch (const RunEnd&) {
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
        if (!end.DataError || end.Status != StatusDataError)
            return "(ended with status " + std::to_string(end.Status) + ": " + end.Line + ")";
        return end.Line;
    }
    return "(read without an error)";
}

std::vector<const AreaRecord*> ListRecords(const AreaList& list)
{
    std::vector<const AreaRecord*> records;
    for (const AreaRecord* record = list.Head; record != nullptr; record = record->Next)
        records.push_back(record);
    return records;
}
