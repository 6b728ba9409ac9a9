#pragma once
// File-name templates for renamed papers.
#include <optional>
#include <string>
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
};

}  // namespace quillar
