// lensmap's run for the studio: a picture name ending in .lensrun.
#pragma once

#include <span>
#include <string>

// lensmap LS AREA NAME.lensrun [switches] runs lensmith on the CAM file NAME, exactly as
// `lensmith LS NAME AREA [switches]` does: the same console, the same CAM file and the same
// exit status. From the same pass it writes NAME.lensrun, the record of the run (the switches'
// meaning, how the run ended, the page's data, the area file's rows), even when the run ends
// with an error. Answers the exit status.
// With LeaveRecords the records are left for the system to take back when the process ends
// (RunLensmapProgram).
enum RecordsAtEnd { ReleaseRecords, LeaveRecords };
int RunForRecord(std::span<const std::string> arguments, RecordsAtEnd atEnd = ReleaseRecords);
