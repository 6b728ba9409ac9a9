// Every key the code hands to the catalogue must have an English text: a missing one would show the bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/AppLanguagePreference.h"
#include "Quillar/foundation/FindTintColor.h"
#include "Quillar/foundation/L10nCatalog.h"
#include "Quillar/foundation/QuillarPenColor.h"
#include "Quillar/foundation/QuillarPenKind.h"
#include "Quillar/foundation/QuillarPenWidth.h"
#include "Quillar/foundation/StringsFileParser.h"
#include "Quillar/foundation/WatchFolderMode.h"

using namespace quillar;
namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = QUILLAR_SOURCE_ROOT;
const fs::path kEnglishStrings = kSourceRoot / "resources" / "en.lproj" / "Localizable.strings";

// Where each key literal was found, for the failure message.
using KeyUses = std::map<std::string, std::string>;

// Calls of the catalogue (C++, and QML through QuillarText.localized) with a literal key as their first argument.
KeyUses literalKeysInSources() {
    static const std::regex call(R"re(\b(?:localizedText|formattedText|localized)\s*\(\s*(?:"([^"\\]*)"|'([^'\\]*)'))re");
    KeyUses uses;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "Quillar")) {
        auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".qml")) continue;
        std::string text = platform::readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            std::string key = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            uses.emplace(key, fs::relative(entry.path(), kSourceRoot).string());
        }
    }
    return uses;
}

template <LabelledEnum E>
void addLabelKeys(KeyUses& uses, const char* type) {
    for (auto value : allCases<E>()) uses.emplace(labelKey(value), type);
}

// Keys the code composes from a prefix and a raw value.
KeyUses composedKeys() {
    KeyUses uses;
    addLabelKeys<QuillarPenKind>(uses, "QuillarPenKind");
    addLabelKeys<QuillarPenWidth>(uses, "QuillarPenWidth");
    addLabelKeys<QuillarPenColor>(uses, "QuillarPenColor");
    addLabelKeys<WatchFolderMode>(uses, "WatchFolderMode");
    addLabelKeys<FindTintColor>(uses, "FindTintColor");
    return uses;
}

}  // namespace

TEST(CatalogueKeys, TheEnglishTableReadsAndHasEachKeyOnce) {
    std::string text = platform::readFile(kEnglishStrings);
    ASSERT_TRUE(parseStringsFile(text)) << "resources/en.lproj/Localizable.strings is not a table of texts";
    static const std::regex definition(R"re((?:^|\n)[ \t]*"([^"]+)"[ \t]*=)re");
    std::map<std::string, int> counts;
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) ++counts[(*it)[1]];
    for (const auto& [key, count] : counts) EXPECT_EQ(count, 1) << "\"" << key << "\" is defined " << count << " times";
}

TEST(CatalogueKeys, EveryKeyTheCodeUsesHasAnEnglishText) {
    auto english = L10nCatalog::loadStringsTables(kSourceRoot / "resources");
    auto uses = literalKeysInSources();
    ASSERT_TRUE(uses.count("settings.language.section")) << "the source scan found none of the known keys";
    uses.merge(composedKeys());
    for (const auto& [key, where] : uses) {
        auto entry = english.find(key);
        EXPECT_TRUE(entry != english.end() && entry->second.count("en"))
            << "\"" << key << "\" (used in " << where << ") has no English text";
    }
}
