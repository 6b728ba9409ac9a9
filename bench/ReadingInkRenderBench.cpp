// Reading-mode ink decoding: rows of 20 and 200 handwritten strokes (60 points each) decoded against a row's text
// layout and, for row-space ink, its size. A row is decoded once per size, scale and ink version and then drawn from
// the cache, but a resize or a new scale decodes every visible row on the main thread, so a row of 200 strokes
// should decode well under a millisecond. Prints strokes per second (median of 20 runs) per case.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Quillar/ink/reading/ReadingInkRenderStroke.h"

using namespace quillar;
using namespace quillar::platform::ink;

namespace {

std::vector<Stroke> strokes(std::size_t count, bool textSpace) {
    std::vector<Stroke> out;
    std::uint64_t state = 42;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) * 0x1.0p-53;
    };
    for (std::size_t s = 0; s < count; ++s) {
        std::vector<StrokePoint> points;
        for (int i = 0; i < 60; ++i) {
            StrokePoint p;
            p.size = {2, 2};
            if (textSpace && i == 0)
                p.location = {3000.0 * double(s % 400) + 1500 + 100 * next(), 300 * next()};
            else if (textSpace)
                p.location = {i * 8.0 + 20 * next(), 40 * next()};
            else
                p.location = {1000 * next(), 1000 * next()};
            points.push_back(p);
        }
        out.emplace_back(Ink{InkType::pen, {0, 0, 1, 1}}, StrokePath(std::move(points)));
    }
    return out;
}

ReadingTextRowSpace textRow() {
    std::u16string text;
    ReadingTextRowSpace row;
    for (int line = 0; line < 8; ++line) {
        ReadingTextLayout::Line l;
        l.range = {std::size_t(line) * 60, 60};
        l.frame = Rect(0, line * 24.0, 600, 22);
        for (int c = 0; c < 60; ++c) l.charX.push_back(c * 9.5);
        row.layout.lines.push_back(l);
        text += std::u16string(59, u'x') + u' ';
    }
    row.style.fontSize = 17;
    row.baseEm = 17;
    row.basis = LineJoinBasis::identity(text);
    return row;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const ReadingTextRowSpace row = textRow();
    for (std::size_t count : {20, 200}) {
        for (bool textSpace : {true, false}) {
            const std::vector<Stroke> input = strokes(count, textSpace);
            std::vector<double> rates;
            std::size_t drawn = 0;
            for (int run = 0; run < 20; ++run) {
                const auto start = std::chrono::steady_clock::now();
                const auto out = ReadingInkRenderStroke::build(
                    input, textSpace ? ReadingInkSpace::textScaled : ReadingInkSpace::row, row, std::nullopt,
                    {600, 200});
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                drawn = out.size();
                rates.push_back(double(count) / std::max(took.count(), 1e-9));
            }
            std::printf("%-8s %4zu strokes (%zu drawn): %.0f strokes/s\n", textSpace ? "text" : "row", count, drawn,
                        median(rates));
        }
    }
    return 0;
}
