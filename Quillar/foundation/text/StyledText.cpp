#include "Quillar/foundation/text/StyledText.h"

#include <functional>
#include <unordered_map>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool sameFlags(const StyledText::Run& a, const StyledText::Run& b) {
    return a.italic == b.italic && a.bold == b.bold && a.superscript == b.superscript;
}

const std::unordered_map<std::string, std::string>& superscriptTable() {
    static const std::unordered_map<std::string, std::string> table{
        {"0", "\u2070"}, {"1", "\u00B9"}, {"2", "\u00B2"}, {"3", "\u00B3"}, {"4", "\u2074"}, {"5", "\u2075"},
        {"6", "\u2076"}, {"7", "\u2077"}, {"8", "\u2078"}, {"9", "\u2079"}, {"-", "\u207B"}, {"\u2013", "\u207B"},
        {",", "\u02D2"}, {"+", "\u207A"}, {"(", "\u207D"}, {")", "\u207E"}, {" ", " "},
    };
    return table;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string wrapped(std::string_view open, const std::string& text, std::string_view close) {
    std::string out;
    out.reserve(open.size() + text.size() + close.size());
    out.append(open).append(text).append(close);
    return out;
}

// The text without white space (by the Unicode property) at either end.
std::string trimmedOfWhitespace(const std::string& text) {
    const std::u16string units = utf16(text);
    const auto length = static_cast<int32_t>(units.size());
    int32_t first = 0, last = length;
    while (first < last) {
        int32_t next = first;
        UChar32 c;
        U16_NEXT(units.data(), next, length, c);
        if (!u_isUWhiteSpace(c)) break;
        first = next;
    }
    while (last > first) {
        int32_t previous = last;
        UChar32 c;
        U16_PREV(units.data(), first, previous, c);
        if (!u_isUWhiteSpace(c)) break;
        last = previous;
    }
    return utf8(std::u16string_view(units).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
}

}  // namespace

StyledText::StyledText(const char* literal) { append(literal ? literal : ""); }

void StyledText::append(std::string_view text, bool italic, bool bold, bool superscript) {
    if (text.empty()) return;
    Run run{std::string(text), italic, bold, superscript};
    if (!runs.empty() && sameFlags(runs.back(), run)) runs.back().text += text;
    else runs.push_back(std::move(run));
}

bool StyledText::isEmpty() const {
    for (const auto& run : runs)
        if (!run.text.empty()) return false;
    return true;
}

StyledText StyledText::normalized() const {
    StyledText result;
    for (const auto& run : runs) result.append(run.text, run.italic, run.bold, run.superscript);
    return result;
}

std::string StyledText::plainText() const {
    std::string out;
    for (const auto& run : runs) {
        std::optional<std::string> raised;
        if (run.superscript) raised = superscriptCharacters(run.text);
        out += raised ? *raised : run.text;
    }
    return out;
}

std::string StyledText::html() const {
    std::string out;
    for (const auto& run : runs) out += run.html();
    return out;
}

std::string StyledText::Run::html() const {
    std::string out = text;
    replaceAll(out, "&", "&amp;");
    replaceAll(out, "<", "&lt;");
    replaceAll(out, ">", "&gt;");
    replaceAll(out, "\"", "&quot;");
    if (superscript) out = wrapped("<sup>", out, "</sup>");
    if (bold) out = wrapped("<b>", out, "</b>");
    if (italic) out = wrapped("<i>", out, "</i>");
    return out;
}

std::string StyledText::Run::markdown() const {
    std::string core = trimmedOfWhitespace(text);
    if ((!italic && !bold && !superscript) || core.empty()) return text;
    const std::size_t leading = text.find_first_not_of(' ');
    const std::size_t trailing = text.size() - 1 - text.find_last_not_of(' ');
    if (italic || bold) replaceAll(core, "*", "\\*");
    if (superscript) core = wrapped("<sup>", core, "</sup>");
    if (bold) core = wrapped("**", core, "**");
    if (italic) core = wrapped("*", core, "*");
    return std::string(leading, ' ') + core + std::string(trailing, ' ');
}

std::optional<std::string> superscriptCharacters(std::string_view text) {
    const auto& table = superscriptTable();
    std::string out;
    for (const auto& character : graphemes(text)) {
        auto found = table.find(character);
        if (found == table.end()) return std::nullopt;
        out += found->second;
    }
    return out;
}

}  // namespace quillar

std::size_t std::hash<quillar::StyledText::Run>::operator()(const quillar::StyledText::Run& run) const noexcept {
    std::size_t seed = std::hash<std::string>()(run.text);
    for (bool flag : {run.italic, run.bold, run.superscript}) seed = seed * 31 + (flag ? 1 : 0);
    return seed;
}

std::size_t std::hash<quillar::StyledText>::operator()(const quillar::StyledText& text) const noexcept {
    std::size_t seed = text.runs.size();
    for (const auto& run : text.runs) seed = seed * 1000003 ^ std::hash<quillar::StyledText::Run>()(run);
    return seed;
}
