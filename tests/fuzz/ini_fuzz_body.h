// One input of the settings reader's fuzzer, checked without libFuzzer, so
// the fuzzer and the replay of its corpus in the normal tests run the same
// checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Loads `data` as a settings file, runs every lookup the module makes and
// lookups of the keys the input itself names, and compares what the reader
// holds with what the line scanner says the file holds. Returns an empty
// string when everything held, else a description of the first mismatch.
// Errors other than the two that GetFloat may raise are not caught.
std::string CheckIniInput(const uint8_t* data, std::size_t size);
