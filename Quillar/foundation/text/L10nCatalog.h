#pragma once
// The process-wide text catalogue: every user-visible text is looked up here by its dotted key, in the interface
// language in force. The texts come from "<code>.lproj/Localizable.strings" of the twenty interface languages and
// from the "Localizable.xcstrings" catalogue in the resources folder, read once on the first lookup. Any thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Quillar/foundation/text/FormatArgument.h"

namespace quillar {

class L10nCatalog {
public:
    using Texts = std::map<std::string, std::string>;     // language code -> text
    using Table = std::unordered_map<std::string, Texts>;  // key -> its texts

    // Where a catalogue reads its tables and its first language from.
    struct Sources {
        std::filesystem::path resources;
        // The stored interface language ("lexomir.appLanguage"), if any.
        std::function<std::optional<std::string>()> storedLanguage;
        // The supported code the system's languages resolve to.
        std::function<std::string()> systemLanguageCode;
    };
    // The application's resources folder, the standard user defaults and the desktop session's languages.
    static Sources defaultSources();

    explicit L10nCatalog(Sources sources);

    static L10nCatalog& shared();
    // Installs a catalogue as the shared one; with none, the next use makes a fresh default one. Tests only.
    static void setSharedForTesting(std::shared_ptr<L10nCatalog> catalogue);

    // The text of `key` in the language in force (then its base language, English, Japanese), else the key; the
    // two-character sequences \n and \t become a line feed and a tab. A key with no entry at all comes back as is.
    static std::string localizedText(const std::string& key);
    // The text of `key` used as a printf-style format with the arguments, numbers in the language in force. When
    // the arguments do not fit the text's directives, the English text is used instead, then the key, and the key
    // is logged.
    static std::string formattedText(const std::string& key, const std::vector<FormatArgument>& arguments);
    // The language code in force: the one last applied by the language store, else the stored choice, else the
    // system's.
    static std::string resolvedLanguageCode();

    std::string text(const std::string& key);
    std::string format(const std::string& key, const std::vector<FormatArgument>& arguments);
    std::string languageCode();
    // Called by the language store whenever the interface language it applies changes.
    void setLanguageCode(const std::string& code);

    static Table loadStringsTables(const std::filesystem::path& resources);
    static Table loadStringCatalog(const std::filesystem::path& resources);
    // Adds the source's texts to the target; with keepExisting, a language the target already has for a key stays.
    static void mergeTable(Table& target, const Table& source, bool keepExisting);

private:
    std::shared_ptr<const Table> table();
    static std::string choose(const Table& table, const std::string& key, const std::string& code);
    void reportFormatMismatch(const std::string& key);
    std::string decimalSeparator(const std::string& code);

    Sources sources_;
    std::mutex lock_;
    std::shared_ptr<const Table> table_;
    std::optional<std::string> languageCode_;
    std::set<std::string> reportedKeys_;
    std::map<std::string, std::string> decimalSeparators_;  // by language code
};

}  // namespace quillar
