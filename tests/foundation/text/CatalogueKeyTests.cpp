// Every key the code hands to the catalogue must have an English text: a missing one would show the bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/text/AppLanguagePreference.h"
#include "Quillar/foundation/preferences/FindTintColor.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/preferences/QuillarPenKind.h"
#include "Quillar/foundation/preferences/QuillarPenWidth.h"
#include "Quillar/foundation/text/StringsFileParser.h"
#include "Quillar/foundation/preferences/WatchFolderMode.h"

using namespace quillar;
namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = QUILLAR_SOURCE_ROOT;
const fs::path kEnglishStrings = kSourceRoot / "resources" / "en.lproj" / "Localizable.strings";

// Where each key literal was found, for the failure message.
using KeyUses = std::map<std::string, std::string>;

struct Source {
    std::string path;  // relative to the source root
    std::string text;
};

std::vector<Source> sources() {
    std::vector<Source> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "Quillar")) {
        auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".qml")) continue;
        out.push_back({fs::relative(entry.path(), kSourceRoot).string(), platform::readFile(entry.path())});
    }
    return out;
}

// The braced body that opens at `open`.
std::string bodyFrom(const std::string& text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return text.substr(open, i - open + 1);
    }
    return text.substr(open);
}

// Functions that take a key and hand it to the catalogue (a status setter, say): their literal first arguments are
// keys as much as those of the catalogue's own calls.
std::set<std::string> keyForwarders(const std::vector<Source>& files) {
    static const std::regex definition(R"re(\b(\w+)\s*\(\s*const std::string&\s*(\w+)[^)]*\)[^;{]*\{)re");
    std::set<std::string> names;
    for (const auto& file : files)
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), definition), end; it != end; ++it) {
            std::string body = bodyFrom(file.text, it->position() + it->length() - 1);
            std::regex handsOn(R"re(\b(?:localizedText|formattedText)\s*\(\s*)re" + (*it)[2].str() + R"re(\s*[,)])re");
            if (std::regex_search(body, handsOn)) names.insert((*it)[1]);
        }
    return names;
}

// The literal texts returned by functions whose result goes straight to the catalogue (a key per error code).
void addReturnedKeys(const std::vector<Source>& files, KeyUses& uses) {
    static const std::regex keyCall(R"re(\b(?:localizedText|formattedText)\s*\(\s*(\w+)\s*\()re");
    std::set<std::string> keyFunctions;
    for (const auto& file : files)
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), keyCall), end; it != end; ++it)
            keyFunctions.insert((*it)[1]);
    static const std::regex definition(R"re(\b(\w+)\s*\([^()]*\)\s*(?:const\s*)?\{)re");
    static const std::regex returned(R"re(\breturn\s+"([^"\\]*)")re");
    for (const auto& file : files)
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), definition), end; it != end; ++it) {
            if (!keyFunctions.count((*it)[1])) continue;
            std::string body = bodyFrom(file.text, it->position() + it->length() - 1);
            for (std::sregex_iterator r(body.begin(), body.end(), returned), rEnd; r != rEnd; ++r)
                uses.emplace((*r)[1], file.path);
        }
}

// Literal keys the code hands to the catalogue: as the first argument of its calls (C++, and QML through
// QuillarText.localized) or of a function that forwards its key there, and as the result of a key function.
KeyUses literalKeysInSources() {
    auto files = sources();
    std::string callees = "localizedText|formattedText|localized";
    for (const auto& name : keyForwarders(files)) callees += "|" + name;
    // A literal, or a choice between two literals ("cond ? \"a\" : \"b\"").
    const std::regex call(R"re(\b(?:)re" + callees +
                          R"re()\s*\(\s*(?:[\w!.]+\s*\?\s*"([^"\\]*)"\s*:\s*)?(?:"([^"\\]*)"|'([^'\\]*)'))re");
    KeyUses uses;
    for (const auto& file : files)
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), call), end; it != end; ++it)
            for (int group = 1; group <= 3; ++group)
                if ((*it)[group].matched) uses.emplace((*it)[group].str(), file.path);
    addReturnedKeys(files, uses);
    return uses;
}

template <LabelledEnum E>
void addLabelKeys(KeyUses& uses, const char* type) {
    for (auto value : allCases<E>()) uses.emplace(labelKey(value), type);
}

// Keys the code composes from pieces: the labels of enumeration cases and the transfer notification texts.
KeyUses composedKeys() {
    KeyUses uses;
    addLabelKeys<QuillarPenKind>(uses, "QuillarPenKind");
    addLabelKeys<QuillarPenWidth>(uses, "QuillarPenWidth");
    addLabelKeys<QuillarPenColor>(uses, "QuillarPenColor");
    addLabelKeys<WatchFolderMode>(uses, "WatchFolderMode");
    addLabelKeys<FindTintColor>(uses, "FindTintColor");
    for (const char* kind : {"download", "upload"})
        for (const char* outcome : {"success", "failure"})
            for (const char* part : {"title", "body"})
                uses.emplace(std::string("library.transfer.notify.") + kind + "." + outcome + "_" + part,
                             "the transfer notification");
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
    // Keys of each kind of use, so that a scan that stops finding them fails here rather than passing quietly.
    for (const char* known : {"settings.language.section", "share.error.exists", "record.coding.wrong_type",
                              "library.transfer.notify.failure_body_named"})
        ASSERT_TRUE(uses.count(known)) << "the source scan no longer finds \"" << known << "\"";
    uses.merge(composedKeys());
    for (const auto& [key, where] : uses) {
        auto entry = english.find(key);
        EXPECT_TRUE(entry != english.end() && entry->second.count("en"))
            << "\"" << key << "\" (used in " << where << ") has no English text";
    }
}
