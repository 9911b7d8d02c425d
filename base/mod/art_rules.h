// What the checker says about one texture's picture and one index.txt name,
// beyond whether it is there: art as modders have it (a strip of frames, a
// GIF, a fringe of black clear pixels) and the causes of a name that finds
// no file. Shared by the checker and the preview, in the same words.
#pragma once

#include "base/image/image.h"
#include "base/image/sniff.h"
#include "base/mod/problem.h"

#include <string>
#include <vector>

namespace base {

struct ArtFinding {
    Severity severity;
    std::string message;
    bool wantsImport = false;  // the art is in a form the import brings in
};

// The command that brings `file` (inside the mod folder, "/" separators)
// in as the frames of `archive`: "fliprings-art import textures\OBJ_RING\coin.png".
std::string ImportCommand(const std::string& file, const std::string& archive);

// "768 x 64 looks like 12 frames of 64 x 64 side by side", or "" when the
// picture is not a row or column of square frames.
std::string StripShape(int width, int height);

// The worst error (0 to 255) that filtering straight alpha makes between a
// fully clear pixel and a visible neighbour of another colour: the fringe.
float ClearEdgeError(const Image& image);
// Above this the fringe shows; the mod's own art stays well below it.
inline constexpr float FringeShows = 16.0f;

// A texture file that is not a PNG, by its bytes: the error, and what to do.
ArtFinding NotPng(FileFormat format, const std::string& frameHasNone, const std::string& importCommand);

// The findings about a decoded texture: `channels` as the file holds them,
// `linear` when config.ini turns linear filtering on, `sprite` "ring".
std::vector<ArtFinding> PictureFindings(const Image& image, int channels, bool linear,
                                        const std::string& sprite, int frame, const std::string& importCommand);

// Why a name from index.txt finds no file, when the name itself says: a
// blank at its start or end, or letters in UTF-8. "" when it does not.
std::string NameCause(const std::string& name);

}  // namespace base
