// What the fuzz targets share: a check that stops the fuzzer with a finding, and files made
// in memory from the fuzzer's bytes.
#pragma once

#include "platform/files.h"
#include "scratch_dir.h"

#include <string>
#include <string_view>

// A broken property: prints what broke and the text involved, then aborts, which libFuzzer
// reports as a finding and keeps the input that caused it.
void FuzzCheck(bool holds, const char* what, std::string_view detail);

// An anonymous file in memory that holds bytes, its position at the start.
PlatformFile MemoryFile(std::string_view bytes);

// The whole content of an open file, from its start.
std::string FileContent(const PlatformFile& file);

// Writes bytes as the file name, which the run then reads; a failure stops the fuzzer.
void PutFile(const std::string& name, std::string_view bytes);

// The text before the next "@@@" of rest, rest becoming what follows it (empty after the last).
std::string_view NextPart(std::string_view& rest);
