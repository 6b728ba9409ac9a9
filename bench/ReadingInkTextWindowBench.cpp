// The uniqueness of reading-ink texts: 2,000 written texts of about 200 units checked at once against a 500-page paper
// (10 paragraphs of about 600 units per page, 3 million units), the way the page ink document checks every bucket
// after a layout change; and, for comparison, the same texts checked one at a time, which scans the paper once per
// text. Prints one line per case with the median of 5 runs and the document units scanned per second.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Quillar/ink/reading/ReadingInkTextWindow.h"

using namespace quillar;

namespace {

// splitmix64: the same paper on every machine and every run.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

const char16_t* const words[] = {u"the", u"model", u"of", u"reading", u"results", u"show", u"that", u"structure",
                                 u"é", u"anchor", u"we", u"propose", u"a", u"method", u"for", u"text", u"under",
                                 u"change", u"with", u"noise", u"self-similar", u"—"};

std::u16string paragraph(Generator& random, std::size_t units) {
    std::u16string text;
    while (text.size() < units) {
        if (!text.empty()) text += u' ';
        text += words[random.next() % std::size(words)];
    }
    return text;
}

template <class Work>
double medianSeconds(Work work) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

}  // namespace

int main() {
    Generator random(7);
    std::vector<std::u16string> paper;
    std::size_t units = 0;
    for (int i = 0; i < 5000; ++i) {
        paper.push_back(paragraph(random, 600));
        units += paper.back().size();
    }
    std::vector<std::u16string> texts;
    for (int i = 0; i < 2000; ++i) {
        const auto& source = paper[random.next() % paper.size()];
        const auto start = random.next() % (source.size() - 200);
        texts.push_back(source.substr(start, 200));
    }

    std::size_t ambiguous = 0;
    const double batch = medianSeconds([&] {
        ambiguous = 0;
        for (const auto& ranges : ReadingInkTextWindow::ambiguousRanges(texts, paper)) ambiguous += !ranges.empty();
    });
    std::printf("batch: %zu texts, %zu with ambiguous stretches, %.3f s, %.1f M document units/s\n", texts.size(),
                ambiguous, batch, double(units) / batch / 1e6);

    const std::vector<std::u16string> few(texts.begin(), texts.begin() + 20);
    const double single = medianSeconds([&] {
        for (const auto& text : few) (void)ReadingInkTextWindow::ambiguousRangesOfText(text, paper);
    });
    std::printf("one at a time: %zu texts, %.3f s, %.1f M document units/s\n", few.size(), single,
                double(units) * double(few.size()) / single / 1e6);
    return 0;
}
