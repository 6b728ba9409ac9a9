#include <nlohmann/json.hpp>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/text/AppLanguagePreference.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/StringsFileParser.h"

namespace quillar {

namespace {

// Resource tables are small; anything larger is not one of ours.
constexpr std::size_t kResourceLimit = std::size_t(64) << 20;

std::optional<std::string> readResource(const std::filesystem::path& path) {
    try {
        return platform::readFileIfExists(path, kResourceLimit);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

L10nCatalog::Table L10nCatalog::loadStringsTables(const std::filesystem::path& resources) {
    Table table;
    for (const auto& code : supportedLanguageCodes()) {
        auto bytes = readResource(resources / (code + ".lproj") / "Localizable.strings");
        if (!bytes) continue;
        auto pairs = parseStringsFile(*bytes);
        if (!pairs) continue;
        for (auto& [key, text] : *pairs) table[key][code] = std::move(text);
    }
    return table;
}

L10nCatalog::Table L10nCatalog::loadStringCatalog(const std::filesystem::path& resources) {
    Table table;
    auto bytes = readResource(resources / "Localizable.xcstrings");
    if (!bytes) return table;
    auto root = nlohmann::json::parse(*bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return table;
    auto strings = root.find("strings");
    if (strings == root.end() || !strings->is_object()) return table;
    for (const auto& [key, entry] : strings->items()) {
        if (!entry.is_object()) continue;
        auto localizations = entry.find("localizations");
        if (localizations == entry.end() || !localizations->is_object()) continue;
        Texts texts;
        for (const auto& [language, localization] : localizations->items()) {
            if (!localization.is_object()) continue;
            auto unit = localization.find("stringUnit");
            if (unit == localization.end() || !unit->is_object()) continue;
            auto value = unit->find("value");
            if (value != unit->end() && value->is_string()) texts[language] = value->get<std::string>();
        }
        if (!texts.empty()) table[key] = std::move(texts);
    }
    return table;
}

void L10nCatalog::mergeTable(Table& target, const Table& source, bool keepExisting) {
    for (const auto& [key, sourceTexts] : source) {
        auto existing = target.find(key);
        bool hadTexts = existing != target.end() && !existing->second.empty();
        Texts texts = hadTexts ? existing->second : Texts{};
        for (const auto& [language, text] : sourceTexts) {
            if (keepExisting && hadTexts && texts.count(language)) continue;
            texts[language] = text;
        }
        if (!texts.empty()) target[key] = std::move(texts);
    }
}

}  // namespace quillar
