// An archive folder's index.txt, as the loader's texture packs have it: one
// line per texture in frame order, "ID,FILE" (a decimal texture id, a comma,
// the picture's file name in the folder).
#pragma once

#include <string>
#include <vector>

namespace preview {

struct IndexLine {
    int line = 0;         // in the file, from 1
    std::string file;     // empty when the line is no "ID,FILE"
    std::string problem;  // why not, when it is not
};

// The entries in frame order, read as the checker reads them: entry i is
// frame i. Empty lines are no entries; any other line that is no "ID,FILE"
// (spaces included) keeps its frame, without a file.
std::vector<IndexLine> ParseTextureIndex(const std::string& text);

}  // namespace preview
