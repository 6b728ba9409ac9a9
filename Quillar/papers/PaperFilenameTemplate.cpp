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

}  // namespace quillar
