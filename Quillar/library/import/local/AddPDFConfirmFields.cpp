#include "Quillar/library/import/local/AddPDFConfirmFields.h"

#include <charconv>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::AddPDFConfirmFields {

std::vector<std::string> authorsFromText(std::string_view text) {
    // Every line-break character is in the basic plane, so code units can be tested one by one.
    const std::u16string units = utf16(text);
    std::vector<std::string> authors;
    std::size_t start = 0;
    auto takeLine = [&](std::size_t end) {
        auto line = trimmingWhitespaceAndNewlines(std::u16string_view(units).substr(start, end - start));
        if (!line.empty()) authors.push_back(utf8(line));
        start = end + 1;
    };
    for (std::size_t i = 0; i < units.size(); ++i)
        if (isNewlineScalar(units[i])) takeLine(i);
    takeLine(units.size());
    return authors;
}

std::optional<std::int64_t> yearFromText(std::string_view text) {
    std::string trimmed = trimmingWhitespaceAndNewlines(text);
    std::string_view digits = trimmed;
    // from_chars reads a leading minus but no plus; a plus must be followed by a digit.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string titleFromText(std::string_view text) { return trimmingWhitespaceAndNewlines(text); }

}  // namespace quillar::AddPDFConfirmFields
