// A number in a texture's name is the frame its modder means it to be,
// counted from 0 or from 1 as most of the names count: only the lines whose
// number disagrees with that counting are warned of, and each warning gives
// the frame in the names' own counting.
#include "base/image/png.h"
#include "check/checker.h"
#include "check/folder_checks.h"
#include "base/mod/art_problems.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ID,FILE lines for `names`, with ids from the archive's first one.
std::string Index(const std::vector<std::string>& names)
{
    std::string index;
    for (std::size_t i = 0; i < names.size(); ++i)
        index += std::to_string(2622600 + i) + "," + names[i] + "\r\n";
    return index;
}

// `count` names of `stem` numbered from `first`, each number `digits` wide.
std::vector<std::string> Numbered(const std::string& stem, int first, int count, int digits = 1)
{
    std::vector<std::string> names;
    for (int i = first; i < first + count; ++i) {
        std::string number = std::to_string(i);
        names.push_back(stem + std::string(std::max(0, digits - static_cast<int>(number.size())), '0') + number +
                        ".png");
    }
    return names;
}

std::vector<std::string> Swapped(std::vector<std::string> names, std::size_t a, std::size_t b)
{
    std::swap(names[a], names[b]);
    return names;
}

std::string Warning(int line, const std::string& file, int number, int frame, bool fromOne = false)
{
    return "textures" + std::string(1, fs::path::preferred_separator) + "OBJ_RING" +
           std::string(1, fs::path::preferred_separator) + "index.txt:" + std::to_string(line) + ": warning: \"" +
           file + "\" carries the number " + std::to_string(number) + " but is listed as frame " +
           std::to_string(frame) + " of the ring sprite" + (fromOne ? ", counting from 1 as the names do" : "") +
           ": the loader takes the frames in the order of the lines, whatever the names say";
}

TEST(TextureNumbering, OnlyTheLinesThatDisagreeWithMostNamesWarnInTheNamesCounting)
{
    const struct {
        const char* name;
        std::vector<std::string> names;  // listed in this order
        std::vector<std::string> says;   // every line the checker says of the index
    } cases[] = {
        {"counted from 0", Numbered("ring", 0, 16), {}},
        {"counted from 1", Numbered("coin_", 1, 12, 2), {}},
        {"the first two swapped, counted from 0", Swapped(Numbered("ring", 0, 16), 0, 1),
         {Warning(1, "ring1.png", 1, 0), Warning(2, "ring0.png", 0, 1)}},
        {"the first two swapped, counted from 1", Swapped(Numbered("coin_", 1, 12, 2), 0, 1),
         {Warning(1, "coin_02.png", 2, 1, true), Warning(2, "coin_01.png", 1, 2, true)}},
        {"two swapped in the middle", Swapped(Numbered("ring", 0, 8), 3, 6),
         {Warning(4, "ring6.png", 6, 3), Warning(7, "ring3.png", 3, 6)}},
        {"only the first line's number off, counted from 1", {"coin_07.png", "coin_02.png", "coin_03.png"},
         {Warning(1, "coin_07.png", 7, 1, true)}},
        {"only the first line's number off, counted from 0", {"ring7.png", "ring1.png", "ring2.png"},
         {Warning(1, "ring7.png", 7, 0)}},
        {"a name numbered 0 means counting from 0", {"ring1.png", "ring0.png"},
         {Warning(1, "ring1.png", 1, 0), Warning(2, "ring0.png", 0, 1)}},
        {"no counting agreed, the loader's own from 0", {"ring2.png", "ring0.png", "ring1.png"},
         {Warning(1, "ring2.png", 2, 0), Warning(2, "ring0.png", 0, 1), Warning(3, "ring1.png", 1, 2)}},
        {"names without numbers say nothing", {"spin.png", "ring1.png", "ring2.png", "last.png"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testbed::ModFolder folder;
        fs::create_directories(folder.Path() / "textures" / "OBJ_RING");
        for (const std::string& name : c.names) {
            std::string error;
            ASSERT_TRUE(base::SavePng(folder.Path() / "textures" / "OBJ_RING" / name, base::Image(2, 2), error))
                << error;
        }
        folder.Write("textures/OBJ_RING/index.txt", Index(c.names));
        std::vector<base::Problem> diagnostics;
        base::CheckArt(base::ModFolderPath(folder.Path()), diagnostics);
        std::vector<std::string> said;
        for (const base::Problem& d : diagnostics)
            if (d.file == fs::path("textures/OBJ_RING/index.txt").make_preferred().string())
                said.push_back(base::FormatProblem("", d));
        EXPECT_EQ(said, c.says);
    }
}

}  // namespace
