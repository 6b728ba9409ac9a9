#include "Quillar/notes/MarkdownWriter.h"

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::MarkdownWriter {

namespace {

std::string replacingAll(std::string_view text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from) out.append(to);
        else out.push_back(c);
    }
    return out;
}

// "| " the cells joined by " | " " |" and a line feed.
std::string tableLine(const std::vector<std::string>& cells) {
    std::string line = "| ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += " | ";
        line += oneLine(cells[i]);
    }
    return line + " |\n";
}

}  // namespace

const Regex& whitespaceRuns() {
    static const Regex regex(std::u16string_view(u"\\s+"));
    return regex;
}

std::string oneLine(std::string_view text) {
    const std::string escaped = replacingAll(text, '|', "\\|");
    const std::u16string collapsed = whitespaceRuns().replacingMatches(utf16(escaped), u" ");
    return utf8(trimmingWhitespace(collapsed));
}

std::string link(std::string_view title, std::string_view address) {
    std::string target = replacingAll(address, ' ', "%20");
    target = replacingAll(target, '(', "%28");
    target = replacingAll(target, ')', "%29");
    return "[" + oneLine(title) + "](" + target + ")";
}

std::string heading(std::int64_t level, std::string_view title) {
    const auto marks = static_cast<std::size_t>(std::clamp<std::int64_t>(level, 1, 6));
    return std::string(marks, '#') + " " + oneLine(title) + "\n\n";
}

std::string table(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows) {
    std::string text = tableLine(headers);
    text += "|";
    for (std::size_t i = 0; i < headers.size(); ++i) text += i > 0 ? "|---" : "---";
    text += "|\n";
    for (const auto& row : rows) text += tableLine(row);
    return text;
}

}  // namespace quillar::MarkdownWriter
