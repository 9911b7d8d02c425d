// The fuzz targets: every reader of bytes from outside, each with the checks
// one input must pass. libFuzzer runs one of them (scripts/fuzz.sh TARGET
// SECONDS); the normal tests replay each target's corpus and crashes
// (tests/fuzz/corpus/TARGET, tests/fuzz/crashes/TARGET) through the same
// checks, in both builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct FuzzTarget {
    const char* name;  // as scripts/fuzz.sh and the corpus folders name it
    const char* what;  // the reader, in a few words
    // Empty when every check held, else what went wrong first.
    std::string (*check)(const uint8_t* data, std::size_t size);
};

std::span<const FuzzTarget> FuzzTargets();

// Null when there is none of that name.
const FuzzTarget* FindFuzzTarget(std::string_view name);

// The checks of each target (tests/fuzz/*_fuzz_body.cpp).
std::string CheckIniInput(const uint8_t* data, std::size_t size);
std::string CheckIndexInput(const uint8_t* data, std::size_t size);
std::string CheckFolderInput(const uint8_t* data, std::size_t size);
std::string CheckFixInput(const uint8_t* data, std::size_t size);
std::string CheckPngInput(const uint8_t* data, std::size_t size);
std::string CheckGifInput(const uint8_t* data, std::size_t size);
std::string CheckPictureInput(const uint8_t* data, std::size_t size);
std::string CheckJournalInput(const uint8_t* data, std::size_t size);
