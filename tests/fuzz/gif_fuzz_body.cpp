// An animated GIF's bytes through the one guarded GIF decode, as the art
// import reads the frames it is given: every frame whole, of one size within
// the limits, with a delay of its own, all of them within the memory cap;
// or the file refused with a reason in words.
#include "tests/fuzz/fuzz_targets.h"
#include "tests/fuzz/words.h"

#include "base/image/gif.h"

std::string CheckGifInput(const uint8_t* data, std::size_t size)
{
    base::GifFrames gif;
    std::string error;
    if (!base::DecodeGif({reinterpret_cast<const char*>(data), size}, gif, error)) {
        if (const std::string problem = fuzz::WordsProblem(error); !problem.empty())
            return "the reason " + problem;
        return {};
    }
    if (gif.frames.empty())
        return "decoded with no frame";
    if (gif.frames.size() != gif.delaysMs.size())
        return std::to_string(gif.frames.size()) + " frames, " + std::to_string(gif.delaysMs.size()) + " delays";
    const int width = gif.frames[0].width, height = gif.frames[0].height;
    if (width < 1 || height < 1 || width > base::MostImageSide || height > base::MostImageSide ||
        static_cast<long long>(width) * height > base::MostImagePixels)
        return "frames of " + std::to_string(width) + " x " + std::to_string(height);
    if (4LL * width * height * static_cast<long long>(gif.frames.size()) > base::MostGifBytes)
        return std::to_string(gif.frames.size()) + " frames beyond the memory cap";
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        const base::Image& frame = gif.frames[i];
        if (frame.width != width || frame.height != height ||
            frame.pixels.size() != static_cast<std::size_t>(width) * height)
            return "frame " + std::to_string(i) + " is not whole";
        if (gif.delaysMs[i] < 0)
            return "frame " + std::to_string(i) + " lasts " + std::to_string(gif.delaysMs[i]) + " ms";
    }
    return {};
}
