// Glyphs into text lines, and lines into fragments.
#include <algorithm>
#include <optional>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/structure/figures/TableGridBuilder.h"

namespace quillar::TableGridBuilder {

namespace {

double verticalCentre(const PDFGlyph& glyph) { return (glyph.bottom + glyph.top) / 2; }

// A line being grouped: its glyphs and the sum of their vertical centres.
struct LineBuffer {
    std::vector<PDFGlyph> chars;
    double sumY = 0;
    double meanY() const { return sumY / static_cast<double>(chars.size()); }
};

// The fragment being collected while a line is walked left to right.
class FragmentCollector {
public:
    FragmentCollector(double fontSize)
        : splitGap_(std::max(0.6 * fontSize, 3.5)), wordGap_(0.2 * fontSize) {}

    void take(const PDFGlyph& glyph) {
        const bool space = isSpaceGlyph(glyph.unicode);
        const double gap = previous_ ? glyph.left - previous_->right : 0;
        if (previous_ && gap > splitGap_) {
            finish();
            if (space) {
                previous_.reset();
                softHyphenPending_ = false;
                spaceSeen_ = false;
                return;
            }
        } else if (space) {
            if (count_ > 0) {
                spaceSeen_ = true;
                previous_ = glyph;
            }
            return;
        }
        append(glyph, gap);
    }

    std::vector<Fragment> finished() {
        finish();
        return std::move(fragments_);
    }

private:
    void append(const PDFGlyph& glyph, double gap) {
        if (count_ == 0) {
            left_ = glyph.left, right_ = glyph.right, top_ = glyph.top, bottom_ = glyph.bottom;
        } else {
            const bool joinsWithoutSpace =
                (isCJKGlyph(previous_->unicode) && isCJKGlyph(glyph.unicode)) || softHyphenPending_;
            if (!joinsWithoutSpace && (spaceSeen_ || gap > wordGap_)) text_ += ' ';
            left_ = std::min(left_, glyph.left), right_ = std::max(right_, glyph.right);
            top_ = std::max(top_, glyph.top), bottom_ = std::min(bottom_, glyph.bottom);
        }
        if (isSoftHyphenGlyph(glyph.unicode)) {
            softHyphenPending_ = true;
        } else {
            text_ += expandedText(glyph.unicode);
            sizes_.push_back(glyph.size);
            ++count_;
            if (glyph.isBold) ++boldCount_;
            softHyphenPending_ = false;
        }
        spaceSeen_ = false;
        previous_ = glyph;
    }

    void finish() {
        if (count_ == 0) return;
        std::string trimmed = trimmingWhitespace(text_);
        if (!trimmed.empty()) {
            fragments_.push_back(Fragment{std::move(trimmed), left_, right_, top_, bottom_, median(sizes_),
                                          boldCount_ * 2 > count_, softHyphenPending_});
        }
        text_.clear();
        sizes_.clear();
        count_ = 0;
        boldCount_ = 0;
    }

    const double splitGap_;
    const double wordGap_;
    std::vector<Fragment> fragments_;
    std::string text_;
    std::vector<double> sizes_;
    std::size_t count_ = 0;
    std::size_t boldCount_ = 0;
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    bool softHyphenPending_ = false;
    bool spaceSeen_ = false;
    std::optional<PDFGlyph> previous_;
};

}  // namespace

std::vector<std::vector<PDFGlyph>> groupLines(std::vector<PDFGlyph> glyphs, double fontSize) {
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const PDFGlyph& a, const PDFGlyph& b) { return verticalCentre(a) > verticalCentre(b); });
    const double tolerance = std::max(fontSize / 2, 2.0);
    std::vector<LineBuffer> lines;
    for (const auto& glyph : glyphs) {
        const double centre = verticalCentre(glyph);
        if (lines.empty() || !(std::abs(centre - lines.back().meanY()) <= tolerance)) lines.emplace_back();
        lines.back().chars.push_back(glyph);
        lines.back().sumY += centre;
    }
    std::vector<std::vector<PDFGlyph>> result;
    result.reserve(lines.size());
    for (auto& line : lines) result.push_back(std::move(line.chars));
    return result;
}

std::vector<Fragment> fragments(std::vector<PDFGlyph> line, double fontSize) {
    std::stable_sort(line.begin(), line.end(), [](const PDFGlyph& a, const PDFGlyph& b) { return a.left < b.left; });
    FragmentCollector collector(fontSize);
    for (const auto& glyph : line) collector.take(glyph);
    return collector.finished();
}

}  // namespace quillar::TableGridBuilder
