#include "Quillar/reading/text/ReadingAttributedText.h"

#include <algorithm>
#include <utility>

namespace quillar {

ReadingAttributedText::ReadingAttributedText(std::u16string text) : text_(std::move(text)) {}

TextRange ReadingAttributedText::clamped(TextRange range) const {
    const std::size_t start = std::min(range.location, text_.size());
    // The end is computed without overflow for lengths near the top of size_t.
    const std::size_t end = range.length > text_.size() - start ? text_.size() : start + range.length;
    return {start, end - start};
}

template <class T>
void ReadingAttributedText::set(Layer<T>& layer, TextRange range, const std::optional<T>& value) {
    const TextRange r = clamped(range);
    if (r.length == 0) return;
    if (layer.empty()) {
        if (!value) return;
        layer.resize(text_.size());
    }
    std::fill(layer.begin() + std::ptrdiff_t(r.location), layer.begin() + std::ptrdiff_t(r.end()), value);
}

template <class T>
std::optional<T> ReadingAttributedText::at(const Layer<T>& layer, std::size_t index) {
    if (index >= layer.size()) return std::nullopt;
    return layer[index];
}

template <class T>
std::vector<ReadingAttributedText::Run<T>> ReadingAttributedText::runs(const Layer<T>& layer) {
    std::vector<Run<T>> result;
    std::size_t i = 0;
    while (i < layer.size()) {
        if (!layer[i]) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < layer.size() && layer[j] == layer[i]) ++j;
        result.push_back({{i, j - i}, *layer[i]});
        i = j;
    }
    return result;
}

void ReadingAttributedText::setFont(TextRange range, std::optional<Font> value) { set(fonts_, range, value); }
void ReadingAttributedText::setForeground(TextRange range, std::optional<Foreground> value) {
    set(foregrounds_, range, value);
}
void ReadingAttributedText::setBackground(TextRange range, std::optional<RGBA> value) {
    set(backgrounds_, range, value);
}
void ReadingAttributedText::setUnderline(TextRange range, std::optional<Underline> value) {
    set(underlines_, range, value);
}
void ReadingAttributedText::setBaselineOffset(TextRange range, std::optional<double> value) {
    set(baselineOffsets_, range, value);
}
void ReadingAttributedText::setLink(TextRange range, std::optional<std::string> value) { set(links_, range, value); }
void ReadingAttributedText::setInlineObject(TextRange range, std::optional<InlineObject> value) {
    set(inlineObjects_, range, value);
}

void ReadingAttributedText::setAttributes(TextRange range, const Attributes& a) {
    setFont(range, a.font);
    setForeground(range, a.foreground);
    setBackground(range, a.background);
    setUnderline(range, a.underline);
    setBaselineOffset(range, a.baselineOffset);
    setLink(range, a.link);
    setInlineObject(range, a.inlineObject);
}

ReadingAttributedText::Attributes ReadingAttributedText::attributes(std::size_t index) const {
    return {at(fonts_, index),          at(foregrounds_, index), at(backgrounds_, index), at(underlines_, index),
            at(baselineOffsets_, index), at(links_, index),      at(inlineObjects_, index)};
}

std::vector<ReadingAttributedText::Run<ReadingAttributedText::Font>> ReadingAttributedText::fontRuns() const {
    return runs(fonts_);
}
std::vector<ReadingAttributedText::Run<ReadingAttributedText::Foreground>> ReadingAttributedText::foregroundRuns()
    const {
    return runs(foregrounds_);
}
std::vector<ReadingAttributedText::Run<ReadingAttributedText::RGBA>> ReadingAttributedText::backgroundRuns() const {
    return runs(backgrounds_);
}
std::vector<ReadingAttributedText::Run<ReadingAttributedText::Underline>> ReadingAttributedText::underlineRuns()
    const {
    return runs(underlines_);
}
std::vector<ReadingAttributedText::Run<double>> ReadingAttributedText::baselineOffsetRuns() const {
    return runs(baselineOffsets_);
}
std::vector<ReadingAttributedText::Run<std::string>> ReadingAttributedText::linkRuns() const { return runs(links_); }
std::vector<ReadingAttributedText::Run<ReadingAttributedText::InlineObject>>
ReadingAttributedText::inlineObjectRuns() const {
    return runs(inlineObjects_);
}

bool ReadingAttributedText::replace(TextRange range, std::u16string_view replacement, const Attributes& attributes) {
    const TextRange r = clamped(range);
    if (replacement.size() != r.length) return false;
    std::copy(replacement.begin(), replacement.end(), text_.begin() + std::ptrdiff_t(r.location));
    setAttributes(r, attributes);
    return true;
}

}  // namespace quillar
