#include "Quillar/foundation/text/Regex.h"

#include <mutex>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

std::uint32_t icuFlags(std::uint32_t options) {
    std::uint32_t flags = 0;
    if (options & Regex::caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & Regex::allowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    if (options & Regex::ignoreMetacharacters) flags |= UREGEX_LITERAL;
    if (options & Regex::dotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & Regex::anchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & Regex::useUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
    if (options & Regex::useUnicodeWordBoundaries) flags |= UREGEX_UWORD;
    return flags;
}

// A read-only ICU view of the caller's units; it must not outlive them.
icu::UnicodeString aliasOf(std::u16string_view text) {
    return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

RegexError::RegexError(Code code, const std::string& detail)
    : Error(L10nCatalog::formattedText("regex.error.invalid_pattern", {detail})), code_(code) {}

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;

    // A matcher lent for one search and handed back to the pattern's idle ones when the search ends. ICU
    // patterns are immutable after compiling, but a matcher serves one search at a time; making one per search
    // cost more than most searches of a short line.
    class Lease {
    public:
        Lease(const Compiled& owner, std::unique_ptr<icu::RegexMatcher> matcher)
            : owner_(owner), matcher_(std::move(matcher)) {}
        ~Lease() { owner_.giveBack(std::move(matcher_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        explicit operator bool() const { return matcher_ != nullptr; }
        icu::RegexMatcher* operator->() const { return matcher_.get(); }

    private:
        const Compiled& owner_;
        std::unique_ptr<icu::RegexMatcher> matcher_;
    };

    mutable std::mutex idleLock;
    mutable std::vector<std::unique_ptr<icu::RegexMatcher>> idle;
    static constexpr std::size_t mostIdle = 8;

    void giveBack(std::unique_ptr<icu::RegexMatcher> matcher) const {
        if (!matcher) return;
        std::lock_guard guard(idleLock);
        if (idle.size() < mostIdle) idle.push_back(std::move(matcher));
    }

    std::unique_ptr<icu::RegexMatcher> takeIdle() const {
        std::lock_guard guard(idleLock);
        if (idle.empty()) return nullptr;
        auto matcher = std::move(idle.back());
        idle.pop_back();
        return matcher;
    }

    // A matcher over `input` (and `range` of it); `input` must outlive the lease.
    Lease matcher(const icu::UnicodeString& input, std::optional<TextRange> range) const {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> m = takeIdle();
        if (m) m->reset(input);
        else m.reset(pattern->matcher(input, status));
        if (U_FAILURE(status) || !m) return Lease(*this, nullptr);
        if (range) {
            const auto length = static_cast<std::size_t>(input.length());
            const std::size_t start = std::min(range->location, length);
            const std::size_t limit = std::min(range->end(), length);
            m->region(static_cast<int64_t>(start), static_cast<int64_t>(limit), status);
            if (U_FAILURE(status)) return Lease(*this, nullptr);
        }
        return Lease(*this, std::move(m));
    }
};

Regex::Regex(std::string_view utf8Pattern, std::uint32_t options) : Regex(utf16(utf8Pattern), options) {}

Regex::Regex(std::u16string_view pattern, std::uint32_t options) : pattern_(pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    icu::UnicodeString text(pattern_.data(), static_cast<int32_t>(pattern_.size()));
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(text, icuFlags(options), parseError, status));
    if (U_FAILURE(status) || !compiled) {
        throw RegexError(RegexError::Code::invalidPattern,
                         std::string(u_errorName(status)) + " at offset " + std::to_string(parseError.offset));
    }
    auto shared = std::make_shared<Compiled>();
    shared->pattern = std::move(compiled);
    compiled_ = std::move(shared);
}

std::optional<TextRange> Regex::Match::group(std::size_t number) const {
    if (number == 0) return range;
    if (number > groups.size()) return std::nullopt;
    return groups[number - 1];
}

std::size_t Regex::numberOfCaptureGroups() const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled_->pattern->matcher(status));
    return m && U_SUCCESS(status) ? static_cast<std::size_t>(m->groupCount()) : 0;
}

void Regex::enumerateMatches(std::u16string_view text, std::optional<TextRange> range,
                             const std::function<bool(const Match&)>& visit) const {
    const icu::UnicodeString input = aliasOf(text);
    auto m = compiled_->matcher(input, range);
    if (!m) return;
    const int32_t groupCount = m->groupCount();
    UErrorCode status = U_ZERO_ERROR;
    while (m->find(status) && U_SUCCESS(status)) {
        Match match;
        const auto start = m->start64(status);
        match.range = {static_cast<std::size_t>(start), static_cast<std::size_t>(m->end64(status) - start)};
        match.groups.reserve(static_cast<std::size_t>(groupCount));
        for (int32_t g = 1; g <= groupCount; ++g) {
            const auto groupStart = m->start64(g, status);
            if (groupStart < 0) {
                match.groups.emplace_back(std::nullopt);
            } else {
                const auto groupEnd = m->end64(g, status);
                match.groups.emplace_back(
                    TextRange{static_cast<std::size_t>(groupStart), static_cast<std::size_t>(groupEnd - groupStart)});
            }
        }
        if (U_FAILURE(status) || !visit(match)) return;
    }
}

std::optional<Regex::Match> Regex::firstMatch(std::u16string_view text, std::optional<TextRange> range) const {
    std::optional<Match> first;
    enumerateMatches(text, range, [&](const Match& match) {
        first = match;
        return false;
    });
    return first;
}

bool Regex::hasMatch(std::u16string_view text, std::optional<TextRange> range) const {
    const icu::UnicodeString input = aliasOf(text);
    auto m = compiled_->matcher(input, range);
    UErrorCode status = U_ZERO_ERROR;
    return m && m->find(status) && U_SUCCESS(status);
}

std::vector<Regex::Match> Regex::matches(std::u16string_view text, std::optional<TextRange> range) const {
    std::vector<Match> all;
    enumerateMatches(text, range, [&](const Match& match) {
        all.push_back(match);
        return true;
    });
    return all;
}

std::size_t Regex::numberOfMatches(std::u16string_view text, std::optional<TextRange> range) const {
    const icu::UnicodeString input = aliasOf(text);
    auto m = compiled_->matcher(input, range);
    if (!m) return 0;
    std::size_t count = 0;
    UErrorCode status = U_ZERO_ERROR;
    while (m->find(status) && U_SUCCESS(status)) ++count;
    return count;
}

std::u16string Regex::replacingMatches(std::u16string_view text, std::u16string_view replacementTemplate) const {
    const icu::UnicodeString input = aliasOf(text);
    auto m = compiled_->matcher(input, std::nullopt);
    if (!m) return std::u16string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString replaced = m->replaceAll(aliasOf(replacementTemplate), status);
    if (U_FAILURE(status)) return std::u16string(text);
    return std::u16string(replaced.getBuffer(), static_cast<std::size_t>(replaced.length()));
}

std::u16string Regex::escapedPattern(std::u16string_view text) {
    static constexpr std::u16string_view special = u"\\*?+[](){}^$|./-#&~ ";
    std::u16string escaped;
    escaped.reserve(text.size() * 2);
    for (char16_t unit : text) {
        if (special.find(unit) != std::u16string_view::npos) escaped.push_back(u'\\');
        escaped.push_back(unit);
    }
    return escaped;
}

}  // namespace quillar
