#include "Quillar/export/AnnotatedPDFOverlay.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "Platform/pdf/PDFDocument.h"

namespace quillar {

namespace {

constexpr std::string_view markPrefix = "quillar-";
constexpr std::string_view inkPrefix = "quillar-ink-p";

// Non-empty, and every character a number in Unicode's sense (decimal digits, letter numbers, other numbers); text
// that is not UTF-8 is not.
bool isAllNumbers(std::string_view text) {
    if (text.empty()) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t at = 0;
    while (at < length) {
        UChar32 scalar = 0;
        U8_NEXT(bytes, at, length, scalar);
        if (scalar < 0) return false;
        const auto type = u_charType(scalar);
        if (type != U_DECIMAL_DIGIT_NUMBER && type != U_LETTER_NUMBER && type != U_OTHER_NUMBER) return false;
    }
    return true;
}

// A page number written in ASCII decimal digits, 1 or more, as a 0-based index; none for anything else (numbers of
// other scripts included, as a decimal reading of them fails) or a number beyond an int.
std::optional<int> pageIndexFromNumber(std::string_view text) {
    if (!isAllNumbers(text)) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return static_cast<int>(value - 1);
}

}  // namespace

bool AnnotatedPDFOverlay::isUsableRect(const Rect& rect) {
    if (rect.isNull()) return false;
    const double values[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) >= 1'000'000) return false;
    return rect.size.width > 0 && rect.size.height > 0;
}

std::optional<std::string> AnnotatedPDFOverlay::markupIDFromMarkName(const std::string& name) {
    const std::string_view text(name);
    if (!text.starts_with(markPrefix) || text.starts_with(inkPrefix)) return std::nullopt;
    const std::string_view rest = text.substr(markPrefix.size());
    const auto dash = rest.rfind('-');
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    const std::string_view page = rest.substr(dash + 1);
    if (!page.starts_with('p') || !isAllNumbers(page.substr(1))) return std::nullopt;
    return std::string(rest.substr(0, dash));
}

std::optional<int> AnnotatedPDFOverlay::pageIndexFromMarkName(const std::string& name) {
    const std::string_view text(name);
    if (text.starts_with(inkPrefix)) {
        const std::string_view rest = text.substr(inkPrefix.size());
        const auto dash = rest.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        return pageIndexFromNumber(rest.substr(0, dash));
    }
    if (!markupIDFromMarkName(name)) return std::nullopt;
    const auto at = text.rfind("-p");
    return pageIndexFromNumber(text.substr(at + 2));
}

std::set<int> AnnotatedPDFOverlay::pagesOfMarkNames(const std::set<std::string>& names) {
    std::set<int> pages;
    for (const auto& name : names)
        if (const auto page = pageIndexFromMarkName(name)) pages.insert(*page);
    return pages;
}

std::set<int> AnnotatedPDFOverlay::hideOwnMarks(const std::set<std::string>& names, platform::PDFDocument& document,
                                                const std::set<int>& pageIndexes,
                                                std::vector<HiddenOwnMark>* hidden) {
    std::set<int> changed;
    if (names.empty()) return changed;
    const std::size_t pageCount = document.pageCount();
    for (const int index : pageIndexes) {
        if (index < 0 || static_cast<std::size_t>(index) >= pageCount) continue;
        const auto page = static_cast<std::size_t>(index);
        for (const auto& annotation : document.page(page).fileAnnotations()) {
            if (annotation.hidden || annotation.userName != ownAuthor) continue;
            if (!annotation.name || !names.contains(*annotation.name)) continue;
            if (!document.setFileAnnotationHidden(page, annotation.position, true)) continue;
            changed.insert(index);
            if (hidden) hidden->push_back({index, annotation.position, *annotation.name});
        }
    }
    return changed;
}

}  // namespace quillar
