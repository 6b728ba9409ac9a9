// Page drawing bytes: encoding and decoding generated pages of 100, 1,000 and 5,000 strokes of 200 points each, and
// the stroke keys of every stroke. A commit encodes the old and the new drawing of a page on the main thread under
// the page cache lock, so a page of 1,000 strokes should encode and decode in well under 8 ms.
// Prints one line per page size with the medians of 20 runs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/ink/storage/StrokeKeys.h"

using namespace quillar;
using namespace quillar::platform::ink;

namespace {

// splitmix64: the same pages on every machine and every run.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double uniform(double low, double high) { return low + (high - low) * double(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

Stroke generatedStroke(Generator& random, int index, int pointCount) {
    std::vector<StrokePoint> points;
    points.reserve(std::size_t(pointCount));
    double x = random.uniform(30, 580), y = random.uniform(30, 760);
    for (int i = 0; i < pointCount; ++i) {
        StrokePoint p;
        x += random.uniform(-1.5, 1.5);
        y += random.uniform(-1.5, 1.5);
        p.location = {x, y};
        p.timeOffset = 0.004 * i;
        float width = float(random.uniform(1.5, 6));
        p.size = {width, width};
        p.force = float(random.uniform(0.2, 1));
        p.azimuth = float(random.uniform(0, 6.28));
        p.altitude = float(random.uniform(0.6, 1.57));
        points.push_back(p);
    }
    Ink ink{InkType(index % 5), {float(random.uniform(0, 1)), float(random.uniform(0, 1)), 0.2f, 1}};
    // A few strokes moved by the lasso (turned and shifted) and a few cut by the eraser's mask.
    Affine transform = index % 8 == 0 ? Affine::rotation(0.3).concatenating(Affine::translation(12, -7)) : Affine();
    std::optional<BezierPath> mask;
    if (index % 16 == 0) {
        mask.emplace();
        mask->moveTo({0, 0});
        mask->lineTo({612, 0});
        mask->lineTo({612, 400});
        mask->close();
    }
    return Stroke(ink, StrokePath(std::move(points), 1714979289 + index), transform, std::move(mask));
}

Drawing generatedDrawing(int strokeCount, int pointCount) {
    Generator random(0x5157 + std::uint64_t(strokeCount));
    std::vector<Stroke> strokes;
    strokes.reserve(std::size_t(strokeCount));
    for (int i = 0; i < strokeCount; ++i) strokes.push_back(generatedStroke(random, i, pointCount));
    return Drawing(std::move(strokes));
}

template <class Work>
double medianMilliseconds(Work work) {
    std::vector<double> times;
    for (int run = 0; run < 20; ++run) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

}  // namespace

int main() {
    const int pointCount = 200;
    for (int strokeCount : {100, 1000, 5000}) {
        const Drawing drawing = generatedDrawing(strokeCount, pointCount);
        const std::string bytes = drawing.encode();
        std::size_t sink = 0;
        double encodeMs = medianMilliseconds([&] { sink += drawing.encode().size(); });
        double decodeMs = medianMilliseconds([&] { sink += Drawing::decode(bytes).strokes().size(); });
        double keysMs = medianMilliseconds([&] { sink += strokeKeys(drawing).size(); });
        std::printf("strokes=%d points=%d bytes=%zu encode_ms=%.3f decode_ms=%.3f keys_ms=%.3f\n", strokeCount,
                    pointCount, bytes.size(), encodeMs, decodeMs, keysMs);
        if (sink == 0) std::printf("(nothing measured)\n");
    }
    return 0;
}
