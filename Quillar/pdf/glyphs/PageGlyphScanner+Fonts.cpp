// How the scanner understands fonts: widths to place the next glyph, vertical extent, blank codes and pitch.
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillar {

using platform::PDFContentObject;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string withoutSubsetTag(std::string name) {
    if (name.size() < 8 || name[6] != '+') return name;
    for (int i = 0; i < 6; ++i) {
        if (name[i] < 'A' || name[i] > 'Z') return name;
    }
    return name.substr(7);
}

void readFontExtent(const PDFContentObject& dictionary, double scale, PageGlyphInventory::FontExtent& extent) {
    auto box = dictionary.array("FontBBox");
    if (!box || box->count() < 4) return;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        auto number = box->at(i).numberValue();
        if (!number) return;
        v[i] = *number;
    }
    double lo = scale * std::min(v[1], v[3]), hi = scale * std::max(v[1], v[3]);
    if (-10 <= lo && lo < hi && hi <= 10) extent = {std::max(hi, 0.0), std::max(-lo, 0.0)};
}

bool isHexDigit(unsigned char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

bool isBlankUnit(unsigned unit) {
    return unit == 0x0009 || unit == 0x0020 || unit == 0x00A0 || (unit >= 0x2000 && unit <= 0x200A) ||
           unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

// A one-pass reader of the bfchar and bfrange sections of a CMap.
class CMapBlankScanner {
public:
    explicit CMapBlankScanner(std::string_view bytes) : b_(bytes) {}

    std::unordered_set<int> scan() {
        while (pos_ < b_.size() && !ended_) {
            if (b_.compare(pos_, 11, "beginbfchar") == 0) {
                pos_ += 11;
                charSection();
            } else if (b_.compare(pos_, 12, "beginbfrange") == 0) {
                pos_ += 12;
                rangeSection();
            } else {
                ++pos_;
            }
        }
        return std::move(blanks_);
    }

private:
    // Passes over spaces and control bytes; running out of bytes ends the whole scan.
    bool skip() {
        while (pos_ < b_.size() && static_cast<unsigned char>(b_[pos_]) <= 32) ++pos_;
        if (pos_ >= b_.size()) ended_ = true;
        return !ended_;
    }
    bool at(char c) const { return pos_ < b_.size() && b_[pos_] == c; }
    // The hex digits between "<" (at pos) and ">".
    std::optional<std::string> bracketed() {
        ++pos_;
        std::string digits;
        while (pos_ < b_.size() && b_[pos_] != '>') {
            if (isHexDigit(static_cast<unsigned char>(b_[pos_]))) digits += b_[pos_];
            ++pos_;
        }
        if (pos_ >= b_.size()) {
            ended_ = true;
            return std::nullopt;
        }
        ++pos_;
        return digits;
    }
    static std::uint32_t code(const std::string& digits) {
        std::uint32_t value = 0;
        for (char c : digits) {
            std::uint32_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            value = value << 4 | digit;
        }
        return value;
    }
    static bool blankDestination(const std::string& digits) {
        if (digits.empty() || digits.size() % 4 != 0) return false;
        for (std::size_t i = 0; i < digits.size(); i += 4) {
            if (!isBlankUnit(code(digits.substr(i, 4)))) return false;
        }
        return true;
    }
    void charSection() {
        while (skip() && at('<')) {
            auto source = bracketed();
            if (!source || !skip() || !at('<')) return;
            auto destination = bracketed();
            if (!destination) return;
            if (blankDestination(*destination)) blanks_.insert(static_cast<int>(code(*source)));
        }
    }
    void rangeSection() {
        while (skip() && at('<')) {
            auto low = bracketed();
            if (!low || !skip() || !at('<')) return;
            auto high = bracketed();
            if (!high || !skip()) return;
            std::int64_t lowCode = code(*low), highCode = code(*high);
            if (at('<')) {
                auto destination = bracketed();
                if (!destination) return;
                if (blankDestination(*destination)) blanks_.insert(static_cast<int>(lowCode));
            } else if (at('[')) {
                ++pos_;
                for (std::int64_t k = 0; skip() && at('<'); ++k) {
                    auto destination = bracketed();
                    if (!destination) return;
                    if (blankDestination(*destination) && lowCode + k <= highCode) {
                        blanks_.insert(static_cast<int>(lowCode + k));
                    }
                }
                if (at(']')) ++pos_;
            } else {
                return;
            }
        }
    }

    std::string_view b_;
    std::size_t pos_ = 0;
    bool ended_ = false;
    std::unordered_set<int> blanks_;
};

}  // namespace

double PageGlyphScanner::Font::width(int code) const {
    if (bytesPerCode == 1) {
        return code >= 0 && static_cast<std::size_t>(code) < simpleWidths.size() ? simpleWidths[code] : defaultWidth;
    }
    auto found = cidWidths.find(code);
    return found == cidWidths.end() ? defaultWidth : found->second;
}

bool PageGlyphScanner::Font::hasUniformWidths() const {
    if (bytesPerCode != 1 || widthsAreGuessed) return false;
    int considered = 0;
    double reference = 0;
    for (double w : simpleWidths) {
        if (!(w > 0)) continue;
        if (considered == 0) {
            reference = w;
        } else if (std::fabs(w - reference) > 0.005 * reference) {
            return false;
        }
        ++considered;
    }
    return considered > 15;
}

bool isFixedPitchFontName(std::string_view name) {
    std::string lower = lowercased(name);
    if (contains(lower, "americantypewriter")) return false;
    static constexpr std::string_view families[] = {
        "cmtt", "cmitt", "cmsltt", "cmtcsc", "sftt", "sfit", "sfst", "sftc", "lmtt", "txtt", "pxtt", "courier",
        "nimbusmon", "typewriter", "monospace", "consolas", "menlo", "monaco", "inconsolata", "sourcecodepro",
        "firacode", "lucidaconsole", "lettergothic"};
    for (auto family : families) {
        if (contains(lower, family)) return true;
    }
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, "mono") == 0) return true;
    for (std::size_t at = name.find("Mono"); at != std::string_view::npos; at = name.find("Mono", at + 1)) {
        std::size_t after = at + 4;
        if (after == name.size() || !(name[after] >= 'a' && name[after] <= 'z')) return true;
    }
    return false;
}

std::unordered_set<int> PageGlyphScanner::scanToUnicodeBlanks(std::string_view cmap) {
    return CMapBlankScanner(cmap).scan();
}

std::unordered_map<int, double> PageGlyphScanner::cidWidths(const PDFContentObject& array) {
    std::unordered_map<int, double> widths;
    std::size_t assigned = 0;
    const std::size_t count = array.count();
    for (std::size_t at = 0; at < count;) {
        auto first = array.at(at).integerValue();
        if (!first) break;
        PDFContentObject next = array.at(at + 1);
        if (at + 1 < count && next.isArray()) {
            for (std::size_t j = 0, n = next.count(); j < n && assigned < cidWidthLimit; ++j) {
                if (auto w = next.at(j).numberValue()) {
                    widths[static_cast<int>(*first + static_cast<std::int64_t>(j))] = *w / 1000;
                    ++assigned;
                }
            }
            at += 2;
            continue;
        }
        if (at + 2 >= count) break;
        auto last = next.integerValue();
        auto w = array.at(at + 2).numberValue();
        if (!last || !w || *first < 0 || *last < *first || *last > 65535) break;
        for (std::int64_t cid = *first; cid <= *last && assigned < cidWidthLimit; ++cid, ++assigned) {
            widths[static_cast<int>(cid)] = *w / 1000;
        }
        at += 3;
        if (assigned >= cidWidthLimit) break;
    }
    return widths;
}

bool PageGlyphScanner::spaceCodeIsBlank(const PDFContentObject& font, std::string_view name) {
    if (auto encoding = font.dictionary("Encoding")) {
        if (auto differences = encoding->array("Differences")) {
            std::int64_t code = 0;
            for (std::size_t i = 0, n = differences->count(); i < n; ++i) {
                PDFContentObject item = differences->at(i);
                if (auto number = item.integerValue()) {
                    code = *number;
                } else if (auto glyphName = item.nameValue()) {
                    if (code == 32) return *glyphName == "space" || *glyphName == "nbspace" || *glyphName == "nonbreakingspace";
                    ++code;
                }
            }
        }
    }
    std::string lower = lowercased(name);
    static constexpr std::string_view mathFamilies[] = {"cmmi", "cmsy", "cmex",  "msam", "msbm", "cmbsy",
                                                        "cmmib", "lasy", "rsfs", "eufm", "euex"};
    for (auto family : mathFamilies) {
        if (startsWith(lower, family)) return false;
    }
    return true;
}

std::unordered_set<int> PageGlyphScanner::cidBlankCodes(const std::optional<std::string>& encoding,
                                                        const std::optional<PDFContentObject>& descendant) {
    if (!encoding) return {};
    if (startsWith(*encoding, "Uni") && (contains(*encoding, "UCS2") || contains(*encoding, "UTF16"))) {
        return {32, 160, 12288};
    }
    if ((*encoding != "Identity-H" && *encoding != "Identity-V") || !descendant) return {};
    auto info = descendant->dictionary("CIDSystemInfo");
    if (!info) return {};
    auto registry = info->value("Registry").textString();
    auto ordering = info->value("Ordering").textString();
    if (!registry || !ordering || *registry != "Adobe") return {};
    if (*ordering == "Japan1") return {1, 231, 633};
    if (*ordering == "GB1") return {1, 96};
    if (*ordering == "CNS1") return {1, 99};
    if (*ordering == "Korea1") return {1, 101};
    if (*ordering == "KR") return {1};
    return {};
}

const PageGlyphScanner::Font* PageGlyphScanner::loadFont(std::string_view name) {
    if (streams_.empty()) return nullptr;
    auto dictionary = streams_.back()->resource("Font", name);
    if (!dictionary || !dictionary->isDictionary()) return nullptr;
    platform::PDFObjectID id = dictionary->identity();
    if (id.number != 0) {
        auto found = fontsByObject_.find({id.number, id.generation});
        if (found != fontsByObject_.end()) return found->second;
    } else {
        for (const auto& [known, font] : fontsByDirectDictionary_) {
            if (known.isSameObjectAs(*dictionary)) return font;
        }
    }
    const Font* font = registerFont(*dictionary);
    if (id.number != 0) {
        fontsByObject_[{id.number, id.generation}] = font;
    } else {
        fontsByDirectDictionary_.emplace_back(*dictionary, font);
    }
    return font;
}

const PageGlyphScanner::Font* PageGlyphScanner::registerFont(const PDFContentObject& dictionary) {
    std::string subtype = dictionary.name("Subtype").value_or("");
    std::string name = withoutSubsetTag(dictionary.name("BaseFont").value_or(dictionary.name("Name").value_or(subtype)));
    auto font = std::make_unique<Font>();
    font->index = static_cast<int>(fontNames_.size());
    PageGlyphInventory::FontExtent extent;
    std::optional<PDFContentObject> descendant;

    if (subtype == "Type0") {
        font->bytesPerCode = 2;
        font->defaultWidth = 1;
        if (auto descendants = dictionary.array("DescendantFonts"); descendants && descendants->at(0).isDictionary()) {
            descendant = descendants->at(0);
            if (auto descriptor = descendant->dictionary("FontDescriptor")) readFontExtent(*descriptor, 0.001, extent);
            if (auto dw = descendant->number("DW")) font->defaultWidth = *dw / 1000;
            if (auto w = descendant->array("W")) font->cidWidths = cidWidths(*w);
        }
    } else {
        double k = 0.001;
        if (subtype == "Type3") {
            if (auto matrix = dictionary.array("FontMatrix"); matrix && matrix->count() >= 6) {
                auto m0 = matrix->at(0).numberValue(), m3 = matrix->at(3).numberValue();
                bool allNumbers = true;
                for (std::size_t i = 0; i < 6; ++i) allNumbers = allNumbers && matrix->at(i).isNumber();
                if (allNumbers) {
                    k = std::fabs(*m0);
                    readFontExtent(dictionary, std::fabs(*m3), extent);
                }
            }
        }
        double missingWidth = 0;
        if (auto descriptor = dictionary.dictionary("FontDescriptor")) {
            if (auto missing = descriptor->number("MissingWidth")) missingWidth = k * *missing;
            readFontExtent(*descriptor, 0.001, extent);
        }
        std::int64_t firstCode = dictionary.integer("FirstChar").value_or(0);
        if (auto widths = dictionary.array("Widths")) {
            font->simpleWidths.assign(256, missingWidth);
            for (std::size_t i = 0, n = widths->count(); i < n; ++i) {
                std::int64_t code = firstCode + static_cast<std::int64_t>(i);
                if (code < 0 || code >= 256) continue;
                if (auto w = widths->at(i).numberValue()) font->simpleWidths[code] = k * *w;
            }
            font->defaultWidth = missingWidth;
        } else {
            font->widthsAreGuessed = true;
            font->defaultWidth = contains(lowercased(name), "courier") ? 0.6 : 0.5;
        }
    }

    std::optional<std::unordered_set<int>> blanks;
    if (auto toUnicode = dictionary.stream("ToUnicode")) {
        if (auto data = toUnicode->streamData(toUnicodeByteLimit)) blanks = scanToUnicodeBlanks(*data);
    }
    if (!blanks) {
        blanks = font->bytesPerCode == 1 ? (spaceCodeIsBlank(dictionary, name) ? std::unordered_set<int>{32}
                                                                                 : std::unordered_set<int>{})
                                         : cidBlankCodes(dictionary.name("Encoding"), descendant);
    }
    font->blankCodes = std::move(*blanks);

    fontNames_.push_back(name);
    fontExtents_.push_back(extent);
    fixedPitch_.push_back(isFixedPitchFontName(name) || font->hasUniformWidths());
    fontRecords_.push_back(std::move(font));
    return fontRecords_.back().get();
}

}  // namespace quillar
