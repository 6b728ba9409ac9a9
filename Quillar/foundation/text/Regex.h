#pragma once
// Regular expressions in ICU syntax over UTF-16 text. A `Regex` holds one compiled pattern that every copy
// shares and any thread may use at the same time; each search borrows a matcher of its own, kept for the next
// search when it ends. Match ranges are UTF-16 offsets into the searched text.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

class RegexError : public Error {
public:
    enum class Code { invalidPattern };
    RegexError(Code code, const std::string& detail);
    Code code() const noexcept { return code_; }

private:
    Code code_;
};

class Regex {
public:
    // Compile options (ICU flag meanings); combine with |.
    enum Options : std::uint32_t {
        none = 0,
        caseInsensitive = 1u << 0,
        allowCommentsAndWhitespace = 1u << 1,
        ignoreMetacharacters = 1u << 2,
        dotMatchesLineSeparators = 1u << 3,
        anchorsMatchLines = 1u << 4,
        useUnixLineSeparators = 1u << 5,
        useUnicodeWordBoundaries = 1u << 6,
    };

    // One match: the whole range and each capture group's range (none for a group that did not take part).
    struct Match {
        TextRange range;
        std::vector<std::optional<TextRange>> groups;  // groups[0] is group 1
        std::optional<TextRange> group(std::size_t number) const;  // 0 is the whole match
    };

    // Throws RegexError when the pattern does not compile.
    explicit Regex(std::u16string_view pattern, std::uint32_t options = none);
    explicit Regex(std::string_view utf8Pattern, std::uint32_t options = none);

    const std::u16string& pattern() const { return pattern_; }
    std::size_t numberOfCaptureGroups() const;

    // Searches run over `range` of the text (the whole text when absent): matches lie inside it and ^ and $ match
    // at its ends.
    std::optional<Match> firstMatch(std::u16string_view text, std::optional<TextRange> range = std::nullopt) const;
    bool hasMatch(std::u16string_view text, std::optional<TextRange> range = std::nullopt) const;
    std::vector<Match> matches(std::u16string_view text, std::optional<TextRange> range = std::nullopt) const;
    std::size_t numberOfMatches(std::u16string_view text, std::optional<TextRange> range = std::nullopt) const;
    // Calls `visit` for every match in order until it returns false.
    void enumerateMatches(std::u16string_view text, std::optional<TextRange> range,
                          const std::function<bool(const Match&)>& visit) const;
    // Every match replaced by `replacementTemplate` ($1 for a group, \ to escape), the rest copied.
    std::u16string replacingMatches(std::u16string_view text, std::u16string_view replacementTemplate) const;

    // A pattern that matches `text` literally.
    static std::u16string escapedPattern(std::u16string_view text);

private:
    struct Compiled;
    std::u16string pattern_;
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace quillar
