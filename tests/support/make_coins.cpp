// make_coins FOLDER: the 12-frame coin of the art import's tests in the three
// forms modders bring, into FOLDER: "coin strip.png" (768x64), "coin.gif"
// (partial frames relying on disposal) and "coin frames/coin_01.png".. at
// 100x100, the even ones on black clear pixels.
#include "tests/unit/art/coin_art.h"

#include "tests/support/folder_argument.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const char* folderArgument = nullptr;
    if (const int status = testsupport::ReadFolderArgument(argc, argv, "make_coins FOLDER", folderArgument); status >= 0)
        return status;
    try {
        const std::filesystem::path folder = folderArgument;
        std::filesystem::create_directories(folder);
        std::string error;
        if (!base::SavePng(folder / "coin strip.png", arttest::CoinStrip(), error))
            throw std::runtime_error(error);
        const std::vector<uint8_t> gif = arttest::CoinGif();
        std::ofstream(folder / "coin.gif", std::ios::binary)
            .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
        arttest::WriteCoinFolder(folder / "coin frames");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_coins: %s\n", error.what());
        return 1;
    }
    return 0;
}
