// The run's input files: the test that they exist, opening them for their readers, and
// closing a file with its failure reported.
#pragma once

#include "run/program_texts.h"
#include "platform/files.h"
#include "run/run.h"

#include <cstddef>
#include <string>
#include <string_view>

// False after the console line "File NAME does not exist." for the first input that fails.
bool InputsExist(const Run& run);

// True when output names the LS file or the area file, through whatever path or link.
bool NamesAnInput(const Run& run, const std::string& output);

// True when a file that begins with start is to be kept rather than replaced: it is not
// empty and does not begin with marker, as every file the program writes does.
bool IsForeignStart(std::string_view start, std::string_view marker);

// True when name names a file to keep: a regular file that opens for reading and whose start
// is foreign. A file the test cannot read is not kept: creating it reports what is wrong.
bool IsForeignFile(const std::string& name, std::string_view marker);

// The read buffers of the line readers; the benchmark's parse-only reader takes the LS
// file's too. The fuzzing build reads the LS file through a smaller buffer: its lines cross
// refills far more often, and each of its many runs costs half as much.
#ifdef LENSMITH_SMALL_LS_BUFFER
inline constexpr std::size_t LsBufferSize = 16 * 1024;
#else
inline constexpr std::size_t LsBufferSize = 256 * 1024;
#endif
inline constexpr std::size_t AreaBufferSize = 64 * 1024;

// Opens the LS file and the area file, in this order, each with its line reader.
void OpenInputFiles(Run& run);

// Opens the output (the CAM file or the picture) without emptying it and takes its lock, then
// tests through the open file that it is none to keep, as a file put under the name since the
// test of the name would be. creating names the step in a failure of the system; created is
// as OpenOutput tells it.
void OpenRunOutput(const ProgramTexts& texts, const std::string& name, PlatformFile& file,
                   const std::string& creating, std::string* created = nullptr);

// Empties the output once more is known of it: still none to keep (written into since it was
// opened), it is emptied, else the run ends as when it was there at the start.
void EmptyRunOutput(const ProgramTexts& texts, const std::string& name, PlatformFile& file,
                    const std::string& creating);

// lensmap's picture as a run that ends before it is written whole leaves it: removed while
// still locked when this run made it, emptied when writing it had begun, else as it was.
// Allocates nothing.
void TakeBackPicture(HeldPicture& picture);

// what names the file in a failure, as in "LS file demo.ls".
void CloseRunFile(PlatformFile& file, const std::string& what);

// The CAM file is opened and locked where it is created, but emptied only once the switches
// are read (EmptyCamFile), so that a mistyped switch leaves a CAM file of an earlier run, or
// one edited by hand since, as it was. The run's sink then writes it.
void CreateCamFile(Run& run, const ProgramTexts& texts);
void EmptyCamFile(Run& run, const ProgramTexts& texts);

// The output another run is writing and holds locked: "Error: CAM file NAME is being written
// by another run", a data error with the name whole, where FailWith would cut the line.
[[noreturn]] void FailLockedOutput(const ProgramTexts& texts, const std::string& name);
