// A mutator for the run targets' input (switches, LS file and area file, separated by
// "@@@") that mostly keeps the files' grammar: it inserts, drops, repeats and changes whole
// lines, records and blocks, so that most inputs get past the readers to the camera and the
// tracking rules. Now and then it leaves the grammar and mutates bytes as libFuzzer does.
#pragma once

#include <cstddef>
#include <cstdint>

// libFuzzer's custom mutator: changes the size bytes at data in place, within maxSize, and
// answers the new size.
std::size_t MutateRunInput(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                           unsigned int seed);

// libFuzzer's own mutation, which the custom mutators fall back on.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);
