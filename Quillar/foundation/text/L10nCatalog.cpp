#include "Quillar/foundation/text/L10nCatalog.h"

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AppFolders.h"
#include "Platform/locale/SystemLanguages.h"
#include "Quillar/foundation/text/AppLanguagePreference.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/PrintfStyleFormat.h"

namespace quillar {

namespace {

std::mutex sharedMutex;
std::shared_ptr<L10nCatalog> sharedCatalogue;

// Backslash-n and backslash-t (two characters each) become a line feed and a tab.
std::string withEscapesResolved(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
            out += text[++i] == 'n' ? '\n' : '\t';
        } else {
            out += text[i];
        }
    }
    return out;
}

const std::string* textFor(const L10nCatalog::Texts& texts, const std::string& language) {
    auto it = texts.find(language);
    return it == texts.end() ? nullptr : &it->second;
}

// A text of the code's base language: the base itself or any regional or script form of it.
const std::string* baseLanguageText(const L10nCatalog::Texts& texts, const std::string& code) {
    std::string base = code.substr(0, code.find('-'));
    for (const auto& [language, text] : texts)
        if (language == base || language.rfind(base + "-", 0) == 0) return &text;
    return nullptr;
}

}  // namespace

L10nCatalog::Sources L10nCatalog::defaultSources() {
    return Sources{
        platform::AppFolders::resources(),
        [] { return platform::Defaults::standard().stringForKey(appLanguageDefaultsKey); },
        [] { return preferredSystemLanguageCode(); },
    };
}

L10nCatalog::L10nCatalog(Sources sources) : sources_(std::move(sources)) {}

L10nCatalog& L10nCatalog::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedCatalogue) sharedCatalogue = std::make_shared<L10nCatalog>(defaultSources());
    return *sharedCatalogue;
}

void L10nCatalog::setSharedForTesting(std::shared_ptr<L10nCatalog> catalogue) {
    std::lock_guard lock(sharedMutex);
    sharedCatalogue = std::move(catalogue);
}

std::string L10nCatalog::localizedText(const std::string& key) { return shared().text(key); }

std::string L10nCatalog::formattedText(const std::string& key, const std::vector<FormatArgument>& arguments) {
    return shared().format(key, arguments);
}

std::string L10nCatalog::resolvedLanguageCode() { return shared().languageCode(); }

std::string L10nCatalog::languageCode() {
    std::lock_guard lock(lock_);
    if (languageCode_) return *languageCode_;
    std::optional<std::string> stored = sources_.storedLanguage ? sources_.storedLanguage() : std::nullopt;
    auto preference = appLanguagePreferenceFromStored(stored);
    if (preference != AppLanguagePreference::system) languageCode_ = code(preference);
    else languageCode_ = sources_.systemLanguageCode ? sources_.systemLanguageCode() : std::string("en");
    return *languageCode_;
}

void L10nCatalog::setLanguageCode(const std::string& code) {
    std::lock_guard lock(lock_);
    languageCode_ = code;
}

std::shared_ptr<const L10nCatalog::Table> L10nCatalog::table() {
    std::lock_guard lock(lock_);
    if (!table_) {
        Table built;
        mergeTable(built, loadStringsTables(sources_.resources), false);
        mergeTable(built, loadStringCatalog(sources_.resources), true);
        table_ = std::make_shared<const Table>(std::move(built));
    }
    return table_;
}

std::string L10nCatalog::choose(const Table& table, const std::string& key, const std::string& code) {
    auto entry = table.find(key);
    // A key no resource knows comes back exactly as asked, so a missing text shows as the key it is.
    if (entry == table.end()) return key;
    const Texts& texts = entry->second;
    const std::string* chosen = textFor(texts, code);
    if (!chosen) chosen = baseLanguageText(texts, code);
    if (!chosen) chosen = textFor(texts, "en");
    if (!chosen) chosen = textFor(texts, "ja");
    return withEscapesResolved(chosen ? *chosen : key);
}

std::string L10nCatalog::text(const std::string& key) {
    std::string code = languageCode();
    return choose(*table(), key, code);
}

std::string L10nCatalog::format(const std::string& key, const std::vector<FormatArgument>& arguments) {
    std::string code = languageCode();
    auto tables = table();
    std::string separator = decimalSeparator(code);
    std::string chosen = choose(*tables, key, code);
    if (auto result = formatPrintfStyle(chosen, arguments, separator)) return *result;
    reportFormatMismatch(key);
    auto entry = tables->find(key);
    if (entry == tables->end()) return key;
    if (const std::string* english = textFor(entry->second, "en"))
        if (auto result = formatPrintfStyle(withEscapesResolved(*english), arguments, separator)) return *result;
    return withEscapesResolved(key);
}

std::string L10nCatalog::decimalSeparator(const std::string& code) {
    {
        std::lock_guard lock(lock_);
        if (auto known = decimalSeparators_.find(code); known != decimalSeparators_.end()) return known->second;
    }
    std::string separator = platform::SystemLanguages::decimalSeparator(code);
    std::lock_guard lock(lock_);
    decimalSeparators_.emplace(code, separator);
    return separator;
}

void L10nCatalog::reportFormatMismatch(const std::string& key) {
    {
        std::lock_guard lock(lock_);
        if (!reportedKeys_.insert(key).second) return;
    }
    DiagnosticsLog::appendFailure("l10n", "text format " + key, "its directives do not fit the arguments given");
}

}  // namespace quillar
