// Text files saved by an editor in an encoding that the module's reader (and
// the loader's) takes byte for byte: UTF-16 and UTF-8 with a byte-order mark.
#pragma once

#include <string>

namespace base {

enum class Encoding { Plain, Utf8Bom, Utf16Le, Utf16Be };

struct DetectedEncoding {
    Encoding encoding = Encoding::Plain;
    bool bom = false;  // UTF-16: the file starts with FF FE or FE FF
};

// Looks at the whole file's bytes. UTF-16 without a mark is told by its NUL
// bytes: text of mostly ASCII characters has one at every other offset.
DetectedEncoding DetectEncoding(const std::string& bytes);

// "UTF-16 LE with a byte-order mark" (Notepad's "Unicode"), "UTF-8 with a byte-order mark", ...
std::string EncodingName(const DetectedEncoding& detected);

// The file's text as single bytes: UTF-8 loses its mark and keeps its bytes;
// UTF-16 becomes Windows-1252 ("ANSI"), the single-byte form Notepad saves.
// False when a character has none, with `refused` saying which and where,
// and what to do ("U+4E2D on line 3 has no single-byte form: ..."), or when
// the file ends in half a UTF-16 character.
bool ToSingleBytes(const std::string& bytes, const DetectedEncoding& detected, std::string& out,
                   std::string& refused);

}  // namespace base
