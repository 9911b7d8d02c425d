/*
 * Turns encoded bytes into pictures and pictures into PNG files, with stb doing the coding. Each
 * function returns false on failure and puts a short phrase in `error`, without the file's name,
 * so a caller that knows the path adds it. The output pictures are replaced only once decoding has
 * succeeded. Pixels cross to and from stb as rows of four bytes without padding, which is why
 * `Rgba` must stay four bytes long.
 */
#include "preview/image.h"

#include "preview/stb.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace preview {

bool LoadPng(const std::string& path, Image& image, std::string& error)
{
    // Read through the C++ library, so that the path is opened the way every
    // other file of the tool is.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // stb takes the length as an int, and 0x7FFFFFFF is the largest it can hold.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so the buffer has exactly the
    // size copied below.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
        return false;
    }
    image = Image(width, height);
    std::memcpy(image.pixels.data(), data, image.pixels.size() * sizeof(Rgba));
    stbi_image_free(data);
    return true;
}

bool DecodeGif(const std::vector<uint8_t>& bytes, std::vector<Image>& frames, std::vector<int>& delaysMs,
               std::string& error)
{
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) {
        error = bytes.empty() ? "no bytes" : "too large";
        return false;
    }
    int* delays = nullptr;
    int width = 0, height = 0, count = 0, channels = 0;
    unsigned char* data = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays, &width,
                                                    &height, &count, &channels, 4);
    if (data == nullptr) {
        error = std::string("not a readable GIF (") + stbi_failure_reason() + ")";
        return false;
    }
    frames.clear();
    delaysMs.clear();
    const size_t frameBytes = static_cast<size_t>(width) * height * sizeof(Rgba);
    // stb returns the frames as whole pictures one after another: at 10 x 10, frame 2 begins at
    // byte 800.
    for (int i = 0; i < count; ++i) {
        Image frame(width, height);
        std::memcpy(frame.pixels.data(), data + frameBytes * static_cast<size_t>(i), frameBytes);
        frames.push_back(std::move(frame));
        delaysMs.push_back(delays ? delays[i] : 0);
    }
    stbi_image_free(data);
    stbi_image_free(delays);
    return true;
}

namespace {

void WriteToStream(void* context, void* data, int size)
{
    // A failed write is not reported here; it stays in the stream's state, which SavePng tests at
    // the end.
    static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
}

}  // namespace

bool SavePng(const std::string& path, const Image& image, std::string& error)
{
    static_assert(sizeof(Rgba) == 4);
    if (image.width <= 0 || image.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create the file";
        return false;
    }
    const int written = stbi_write_png_to_func(WriteToStream, &out, image.width, image.height, 4,
                                               image.pixels.data(), image.width * 4);
    // Closing flushes what is still buffered, so a disk that fills up shows in the test after it.
    out.close();
    if (!written || !out) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace preview
