/*
 * Reduces pictures to a small shared palette and turns their pixels into indices into it. Add
 * gathers pixels into bins of 6 bits a channel, Build cuts the used bins into boxes and averages
 * each box to one colour, and Map looks up the nearest colour per bin and remembers it. Pictures
 * added after Build change the palette only when Build is called again, because Map builds just
 * when nothing has been built yet.
 */
#include "preview/palette.h"

#include <algorithm>

namespace preview {

namespace {

constexpr uint32_t Keys = 1u << 18;

// Channel 0 is red, shifted down by 12, channel 1 green by 6 and channel 2 blue by 0; the result
// is 0 to 63.
int Channel(uint32_t key, int channel) { return static_cast<int>(key >> (12 - 6 * channel) & 63); }

// A box of bins [begin, end) of the sorted list, to be cut in two.
struct Box {
    size_t begin, end;
    int longest = 0;      // the channel it spans most of
    uint64_t score = 0;   // pixels times the square of that span: what cutting it gains
};

template <typename BinT>
Box Measure(const std::vector<BinT>& bins, size_t begin, size_t end)
{
    Box box{begin, end};
    int low[3] = {63, 63, 63}, high[3] = {0, 0, 0};
    uint64_t pixels = 0;
    for (size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], Channel(bins[i].key, c));
            high[c] = std::max(high[c], Channel(bins[i].key, c));
        }
        pixels += bins[i].count;
    }
    for (int c = 1; c < 3; ++c)
        if (high[c] - low[c] > high[box.longest] - low[box.longest])
            box.longest = c;
    const uint64_t span = static_cast<uint64_t>(high[box.longest] - low[box.longest]);
    // A box of one bin scores 0, which tells Build that it cannot be cut. Two or more bins have
    // different keys, so their span is at least 1 and the score is above 0.
    box.score = end - begin > 1 ? pixels * span * span : 0;
    return box;
}

}  // namespace

void Palette::Add(const base::Image& image)
{
    if (counts.empty()) {
        counts.assign(Keys, 0);
        sums.assign(Keys * 3, 0);
    }
    for (const base::Rgba& p : image.pixels) {
        const uint32_t key = KeyOf(p);
        ++counts[key];
        sums[key * 3] += p.r;
        sums[key * 3 + 1] += p.g;
        sums[key * 3 + 2] += p.b;
    }
}

void Palette::Build()
{
    if (counts.empty())
        counts.assign(Keys, 0);
    std::vector<Bin> bins;
    for (uint32_t key = 0; key < counts.size(); ++key)
        if (counts[key])
            bins.push_back({key, counts[key], {sums[key * 3], sums[key * 3 + 1], sums[key * 3 + 2]}});

    // Cut the box that gains most, along its longest channel, where half its
    // pixels lie on either side; until there are enough boxes or none can
    // be cut. Every step is exact integer work on a total order, so the
    // same pictures always give the same palette.
    std::vector<Box> boxes;
    if (!bins.empty())
        boxes.push_back(Measure(bins, 0, bins.size()));
    while (static_cast<int>(boxes.size()) < size) {
        size_t pick = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].score > boxes[pick].score)
                pick = i;
        // The empty test comes first because with no bins there is no boxes[0] to read. A best
        // score of 0 means that each box left holds a single bin.
        if (boxes.empty() || boxes[pick].score == 0)
            break;
        const Box box = boxes[pick];
        const int c = box.longest;
        // Sorts just this box's range, so the ranges of the other boxes stay valid.
        std::sort(bins.begin() + static_cast<long>(box.begin), bins.begin() + static_cast<long>(box.end),
                  [c](const Bin& a, const Bin& b) {
                      const int ca = Channel(a.key, c), cb = Channel(b.key, c);
                      return ca != cb ? ca < cb : a.key < b.key;
                  });
        uint64_t total = 0, below = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += bins[i].count;
        size_t cut = box.begin + 1;
        // The loop stops one bin early so that both parts get at least one bin. Counts 1, 1, 6
        // total 8: below reaches 1, then 2, never half, and cut ends at 2, leaving the big bin
        // alone on the right. Counts 5, 1, 1 stop at once with cut 1.
        for (size_t i = box.begin; i + 1 < box.end; ++i) {
            below += bins[i].count;
            cut = i + 1;
            if (below * 2 >= total)
                break;
        }
        boxes[pick] = Measure(bins, box.begin, cut);
        boxes.push_back(Measure(bins, cut, box.end));
    }

    colours.clear();
    for (const Box& box : boxes) {
        uint64_t pixels = 0, sum[3] = {0, 0, 0};
        for (size_t i = box.begin; i < box.end; ++i) {
            pixels += bins[i].count;
            for (int c = 0; c < 3; ++c)
                sum[c] += bins[i].sum[c];
        }
        // Rounds to nearest: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4. Bins with no pixels
        // were left out, so pixels is not 0.
        auto mean = [&](int c) { return static_cast<uint8_t>((sum[c] + pixels / 2) / pixels); };
        colours.push_back({mean(0), mean(1), mean(2), 255});
    }
    // With no pixels added there is still one colour, black, so Map has an index to give.
    if (colours.empty())
        colours.push_back({0, 0, 0, 255});
    // -1 marks a bin not looked up yet; indices from an earlier palette must not survive a new
    // one.
    nearest.assign(Keys, -1);
}

std::vector<uint8_t> Palette::Map(const base::Image& image)
{
    if (nearest.empty())
        Build();
    std::vector<uint8_t> indices(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t key = KeyOf(image.pixels[i]);
        if (nearest[key] < 0) {
            // The bin's middle, against every colour.
            const int r = Channel(key, 0) * 4 + 2, g = Channel(key, 1) * 4 + 2, b = Channel(key, 2) * 4 + 2;
            int best = 0, bestDistance = 1 << 30;
            for (size_t j = 0; j < colours.size(); ++j) {
                const int dr = colours[j].r - r, dg = colours[j].g - g, db = colours[j].b - b;
                // Squared distance with green weighted most and blue least. It stays below 7 * 255
                // * 255, far under the starting 1 << 30, so the first colour is taken; on a tie
                // the lower index stays.
                const int distance = 2 * dr * dr + 4 * dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = static_cast<int>(j);
                }
            }
            nearest[key] = static_cast<int16_t>(best);
        }
        // The index is one byte, so the palette's size must not exceed 256.
        indices[i] = static_cast<uint8_t>(nearest[key]);
    }
    return indices;
}

}  // namespace preview
