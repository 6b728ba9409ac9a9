#include "Quillar/papers/PaperFilenameTemplate.h"

#include "Platform/locale/SystemLanguages.h"

namespace quillar {

std::string PaperFilenameTemplate::defaultTemplate(const std::string& localeIdentifier) {
    std::string language = localeIdentifier.substr(0, localeIdentifier.find_first_of("-_"));
    if (language.empty()) return "{{author}} ({{year}}) {{title}}";
    if (platform::SystemLanguages::isRightToLeft(language)) return "{{author}} - {{year}} - {{title}}";
    if (language == "ja" || language == "zh") return "{{author}}（{{year}}）{{title}}";
    return "{{author}} ({{year}}) {{title}}";
}

}  // namespace quillar
