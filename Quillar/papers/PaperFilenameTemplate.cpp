#include "Quillar/papers/PaperFilenameTemplate.h"

#include "Platform/locale/SystemLanguages.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

std::string PaperFilenameTemplate::defaultTemplate(const std::string& localeIdentifier) {
    std::string language = localeIdentifier.substr(0, localeIdentifier.find_first_of("-_"));
    if (language.empty()) return "{{author}} ({{year}}) {{title}}";
    if (platform::SystemLanguages::isRightToLeft(language)) return "{{author}} - {{year}} - {{title}}";
    if (language == "ja" || language == "zh") return "{{author}}（{{year}}）{{title}}";
    return "{{author}} ({{year}}) {{title}}";
}

std::string PaperFilenameTemplate::truncatedUTF8(std::string_view text, std::ptrdiff_t maximumBytes) {
    if (maximumBytes < 1) return {};
    if (text.size() <= std::size_t(maximumBytes)) return std::string(text);
    std::string kept;
    for (const auto& character : graphemes(text)) {
        if (kept.size() + character.size() > std::size_t(maximumBytes)) break;
        kept += character;
    }
    return trimmingWhitespace(kept);
}

std::string PaperFilenameTemplate::uniqueFileName(const std::string& name, std::size_t maximumBytes,
                                                  const std::function<bool(const std::string&)>& exists) {
    if (!exists(name)) return name;
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
    const std::string extension = hasExtension ? name.substr(dot) : "";
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    std::string candidate;
    for (int n = 2; n <= 999; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        const auto room = std::ptrdiff_t(maximumBytes) - std::ptrdiff_t(extension.size() + suffix.size());
        candidate = truncatedUTF8(stem, room) + suffix + extension;
        if (n == 999 || !exists(candidate)) return candidate;
    }
    return candidate;
}

namespace {

std::optional<PaperFilenameTemplate::Token> tokenNamed(std::string name) {
    using Token = PaperFilenameTemplate::Token;
    name = trimmingWhitespaceAndNewlines(name);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    if (name == "author") return Token::author;
    if (name == "authors") return Token::authors;
    if (name == "year") return Token::year;
    if (name == "title") return Token::title;
    if (name == "journal") return Token::journal;
    if (name == "doi") return Token::doi;
    return std::nullopt;
}

void appendLiteral(std::vector<PaperFilenameTemplate::Segment>& segments, const std::string& text) {
    if (text.empty()) return;
    if (!segments.empty() && !segments.back().token) {
        segments.back().literal += text;
    } else {
        segments.push_back(PaperFilenameTemplate::Segment::text(text));
    }
}

}  // namespace

std::vector<PaperFilenameTemplate::Segment> PaperFilenameTemplate::parseSegments(const std::string& templateText) {
    std::vector<Segment> segments;
    std::size_t position = 0;
    while (position < templateText.size()) {
        std::size_t open = templateText.find("{{", position);
        std::size_t close = open == std::string::npos ? std::string::npos : templateText.find("}}", open + 2);
        if (close == std::string::npos) break;
        appendLiteral(segments, templateText.substr(position, open - position));
        if (auto token = tokenNamed(templateText.substr(open + 2, close - open - 2))) {
            segments.push_back(Segment::of(*token));
        } else {
            appendLiteral(segments, templateText.substr(open, close + 2 - open));
        }
        position = close + 2;
    }
    if (position < templateText.size()) appendLiteral(segments, templateText.substr(position));
    return segments;
}

bool PaperFilenameTemplate::containsToken(const std::vector<Segment>& segments) {
    for (const auto& segment : segments) {
        if (segment.token) return true;
    }
    return false;
}

}  // namespace quillar
