#pragma once
// The process-wide text catalogue: every user-visible text is looked up here by its dotted key.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quillar {

// One printf-style argument: %@ takes a text, %d/%ld/%lld/%u an integer, %f/%g a real number.
using FormatArgument = std::variant<std::int64_t, double, std::string>;

class L10nCatalog {
public:
    // The text of `key` in the interface language, or the key itself when no table has it.
    static std::string localizedText(const std::string& key);
    // The text of `key` used as a format with the arguments.
    static std::string formattedText(const std::string& key, const std::vector<FormatArgument>& arguments);
};

}  // namespace quillar
