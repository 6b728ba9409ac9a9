#include "Quillar/structure/estimator/lines/ScriptRuns.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The character (grapheme cluster) that holds each unit of a text.
class ComposedCharacters {
public:
    explicit ComposedCharacters(std::u16string_view text) : text_(text), owner_(text.size(), 0) {
        ranges_ = graphemeRanges(text);
        for (std::size_t r = 0; r < ranges_.size(); ++r) {
            for (std::size_t i = ranges_[r].location; i < ranges_[r].end() && i < owner_.size(); ++i) owner_[i] = r;
        }
    }
    std::u16string_view at(std::int64_t index) const {
        if (index < 0 || std::size_t(index) >= owner_.size() || ranges_.empty()) return {};
        const TextRange& range = ranges_[owner_[std::size_t(index)]];
        return text_.substr(range.location, range.length);
    }

private:
    std::u16string_view text_;
    std::vector<TextRange> ranges_;
    std::vector<std::size_t> owner_;
};

Level levelOf(char16_t unit, double size, double offset, double fontSize) {
    if (!isSurrogate(unit) && isWhitespaceOrNewlineScalar(unit)) return Level::space;
    if (size > 0 && size <= 0.75 * fontSize) {
        if (offset >= 0.12 * fontSize) return Level::superscript;
        if (offset <= -0.06 * fontSize) return Level::subscript;
        return Level::small;
    }
    return Level::body;
}

bool agrees(double a, double b, double fontSize) { return std::abs(a - b) <= 0.05 * fontSize; }

struct ScriptRunBuilder {
    std::u16string_view text;
    const std::vector<double>& sizes;
    const std::vector<double>& offsets;
    double fontSize;
    std::vector<Level> levels;
    std::vector<ScriptRun> runs;

    bool attachmentTest(std::int64_t i, std::int64_t g) const {
        return isSteadyRun(i, g, sizes, offsets, fontSize) || isFootnoteMarkRun(text, i, g, sizes, offsets, fontSize);
    }

    void smallRun(std::int64_t i, std::int64_t g) {
        auto n = std::int64_t(text.size());
        if (i != 0) return;
        if (g != n && levels[std::size_t(g)] != Level::space) return;
        if (isShortLabel(text, 0, g)) runs.push_back({0, g, ScriptRun::Kind::fragment, false});
    }

    bool isAttached(Level level, std::int64_t i, std::int64_t g) const {
        std::optional<std::int64_t> before;
        for (std::int64_t c = i - 1; c >= 0; --c) {
            if (levels[std::size_t(c)] != Level::space) {
                before = c;
                break;
            }
        }
        auto n = std::int64_t(text.size());
        if (!before) {
            if (level != Level::superscript || g >= n) return false;
            std::int64_t j = g;
            while (j < n && (levels[std::size_t(j)] == Level::space || levels[std::size_t(j)] == Level::superscript)) ++j;
            return j < n && startsBodyWord(j, levels, text) && attachmentTest(i, g);
        }
        std::int64_t c = *before;
        Level previous = levels[std::size_t(c)];
        if (c < i - 1) {
            if (previous == level) {
                bool continues = agrees(sizes[std::size_t(c)], sizes[std::size_t(i)], fontSize) &&
                                 agrees(offsets[std::size_t(c)], offsets[std::size_t(i)], fontSize) && !runs.empty();
                return continues && runs.back().isAttached && attachmentTest(i, g);
            }
            bool raisedAfterText = level == Level::superscript && (previous == Level::body || previous == Level::small);
            return raisedAfterText && attachmentTest(i, g);
        }
        if (previous == Level::superscript || previous == Level::subscript) return false;
        return attachmentTest(i, g);
    }

    void build() {
        auto n = std::int64_t(text.size());
        std::int64_t i = 0;
        while (i < n) {
            Level level = levels[std::size_t(i)];
            std::int64_t g = i + 1;
            while (g < n && levels[std::size_t(g)] == level) ++g;
            if (level == Level::small) {
                smallRun(i, g);
            } else if (level == Level::superscript || level == Level::subscript) {
                auto kind = level == Level::superscript ? ScriptRun::Kind::superscript : ScriptRun::Kind::subscript;
                bool attached = isAttached(level, i, g);
                runs.push_back({i, g - i, kind, attached});
            }
            i = g;
        }
    }
};

}  // namespace

const GraphemeSet& footnoteMarks() {
    static const GraphemeSet set = graphemeSet(u"*∗†‡§¶‖");
    return set;
}

const GraphemeSet& footnoteMarkCharacters() {
    static const GraphemeSet set = graphemeSet(u"0123456789,*∗†‡§¶‖");
    return set;
}

std::vector<ScriptRun> buildScriptRuns(std::u16string_view text, const std::vector<double>& sizes,
                                       const std::vector<double>& offsets, double fontSize) {
    std::size_t n = text.size();
    if (n == 0 || sizes.size() != n || offsets.size() != n || !(fontSize > 0)) return {};
    ScriptRunBuilder builder{text, sizes, offsets, fontSize, {}, {}};
    builder.levels.reserve(n);
    for (std::size_t i = 0; i < n; ++i) builder.levels.push_back(levelOf(text[i], sizes[i], offsets[i], fontSize));
    builder.build();
    return builder.runs;
}

bool isShortLabel(std::u16string_view text, std::int64_t start, std::int64_t end) {
    if (end <= start || end - start > 6 || start < 0 || end > std::int64_t(text.size())) return false;
    ComposedCharacters characters(text);
    int letters = 0;
    bool letterOrNumber = false;
    for (std::int64_t i = start; i < end; ++i) {
        auto character = characters.at(i);
        if (isLetterCharacter(character)) {
            if (letters >= 2) return false;
            ++letters;
            letterOrNumber = true;
        } else {
            letters = 0;
            if (isNumberCharacter(character)) letterOrNumber = true;
        }
    }
    return letterOrNumber;
}

bool startsBodyWord(std::int64_t j, const std::vector<Level>& levels, std::u16string_view text) {
    if (j < 0 || std::size_t(j) >= levels.size() || levels[std::size_t(j)] != Level::body) return false;
    ComposedCharacters characters(text);
    auto character = characters.at(j);
    if (character.empty()) return false;
    if (isLetterCharacter(character) || isNumberCharacter(character)) return true;
    char32_t first = scalars(character).front();
    auto category = u_charType(UChar32(first));
    if (category == U_START_PUNCTUATION || category == U_INITIAL_PUNCTUATION) return true;
    return character == u"\"" || character == u"'";
}

bool isSteadyRun(std::int64_t start, std::int64_t end, const std::vector<double>& sizes,
                 const std::vector<double>& offsets, double fontSize) {
    for (std::int64_t k = std::max<std::int64_t>(start, 0); k + 1 < end; ++k) {
        if (std::size_t(k + 1) >= sizes.size() || std::size_t(k + 1) >= offsets.size()) return false;
        if (!agrees(sizes[std::size_t(k)], sizes[std::size_t(k + 1)], fontSize) ||
            !agrees(offsets[std::size_t(k)], offsets[std::size_t(k + 1)], fontSize)) {
            return false;
        }
    }
    return true;
}

bool isFootnoteMarkRun(std::u16string_view text, std::int64_t start, std::int64_t end, const std::vector<double>& sizes,
                       const std::vector<double>& offsets, double fontSize) {
    if (end <= start) return true;
    if (start < 0 || std::size_t(end) > text.size() || std::size_t(end) > sizes.size() ||
        std::size_t(end) > offsets.size()) {
        return false;
    }
    ComposedCharacters characters(text);
    std::optional<std::int64_t> previous;
    for (std::int64_t i = start; i < end; ++i) {
        auto character = characters.at(i);
        auto found = footnoteMarkCharacters().find(character);
        if (found == footnoteMarkCharacters().end()) return false;
        if (footnoteMarks().contains(character)) continue;
        if (previous && (!agrees(sizes[std::size_t(*previous)], sizes[std::size_t(i)], fontSize) ||
                         !agrees(offsets[std::size_t(*previous)], offsets[std::size_t(i)], fontSize))) {
            return false;
        }
        previous = i;
    }
    return true;
}

namespace {

bool hasFragment(const Line& line) {
    if (!line.scriptRuns) return false;
    return std::any_of(line.scriptRuns->begin(), line.scriptRuns->end(),
                       [](const ScriptRun& run) { return run.kind == ScriptRun::Kind::fragment; });
}

bool between(double value, double a, double b) { return value >= std::min(a, b) && value <= std::max(a, b); }

bool continuesOnRow(const Line& previous, const Line& line) {
    if (previous.pageIndex != line.pageIndex) return false;
    if (previous.right() > line.left() + line.fontSize) return false;
    double previousMiddle = (previous.top() + previous.bottom()) / 2;
    double middle = (line.top() + line.bottom()) / 2;
    return between(previousMiddle, line.top(), line.bottom()) && between(middle, previous.top(), previous.bottom());
}

}  // namespace

std::vector<Line> pruneDetachedFragments(std::vector<Line> lines) {
    // Decided against the lines as they came in: removing a fragment changes no geometry.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (!hasFragment(line)) continue;
        if (i > 0 && continuesOnRow(lines[i - 1], line)) continue;
        std::erase_if(*line.scriptRuns, [](const ScriptRun& run) { return run.kind == ScriptRun::Kind::fragment; });
    }
    return lines;
}

}  // namespace quillar::DocumentStructureEstimator
