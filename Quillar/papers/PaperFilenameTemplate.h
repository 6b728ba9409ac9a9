#pragma once
// File-name templates for renamed papers.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

class PaperFilenameTemplate {
public:
    enum class Token { author, authors, year, title, journal, doi };
    // A piece of a template: literal text, or a token.
    struct Segment {
        std::string literal;
        std::optional<Token> token;
        bool operator==(const Segment&) const = default;
        static Segment text(std::string t) { return {std::move(t), std::nullopt}; }
        static Segment of(Token t) { return {{}, t}; }
    };

    // The segments of a template text in order: "{{ name }}" (trimmed, any letter case) is a token when it names
    // one (author, authors, year, title, journal, doi); anything else, unknown names included, is literal text.
    // Neighbouring literal pieces are joined. Never fails.
    static std::vector<Segment> parseSegments(const std::string& templateText);
    static bool containsToken(const std::vector<Segment>& segments);

    // The default template for a locale identifier ("de-DE", "ja_JP", "ar"): author, year and title in the
    // order and punctuation that suit the locale's language.
    static std::string defaultTemplate(const std::string& localeIdentifier);

    // ---- unique names within a byte limit
    // The text cut to at most `maximumBytes` of UTF-8 at a character boundary, then trimmed of spaces and tabs at
    // both ends; a text within the limit comes back unchanged, a limit below 1 gives "".
    static std::string truncatedUTF8(std::string_view text, std::ptrdiff_t maximumBytes);
    // The name when `exists` says it is free; else the first free "<stem>-<n>.<extension>" for n from 2, the stem
    // shortened so that the whole stays within `maximumBytes`. The candidate for 999 is answered whatever `exists`
    // says.
    static std::string uniqueFileName(const std::string& name, std::size_t maximumBytes,
                                      const std::function<bool(const std::string&)>& exists);
};

}  // namespace quillar
