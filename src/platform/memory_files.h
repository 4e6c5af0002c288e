// The files of the platform layer that holds them in memory (platform/memory/, the fuzzing
// build's): how a harness puts a run's inputs in and takes its outputs out. Only that layer
// defines these; no call of it reaches the system.
#pragma once

#include "platform/files.h"

#include <string>
#include <string_view>

// Makes the named file hold bytes, creating it when it is not there; its directory is there
// from then on. Handles open on it keep their positions. False when the name is empty or
// that of a directory.
bool PutMemoryFile(const std::string& name, std::string_view bytes);

// A file without a name, open for reading and writing at its start and holding bytes, as an
// anonymous file of the system is; it is gone once its last handle is closed.
PlatformFile OpenMemoryFile(std::string_view bytes);

// The bytes of the named file, or nullptr when there is no such file.
const std::string* FindMemoryFile(const std::string& name);

// The bytes of the file a handle has open; empty when the handle has none open.
std::string_view MemoryFileBytes(const PlatformFile& file);
