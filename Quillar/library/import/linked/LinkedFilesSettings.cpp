#include "Quillar/library/import/linked/LinkedFilesSettings.h"

#include <nlohmann/json.hpp>

#include "Platform/crypto/Base64.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/records/JSONSolidusEscaping.h"

namespace quillar {

namespace {

using JSON = nlohmann::json;

// Deeper than the file ever nests; stops a crafted file before it costs anything.
constexpr int maximumNesting = 16;

struct TooDeep {};

std::optional<JSON> parseBounded(std::string_view text) {
    try {
        JSON parsed = JSON::parse(text, [](int depth, JSON::parse_event_t, JSON&) {
            if (depth > maximumNesting) throw TooDeep{};
            return true;
        });
        return parsed;
    } catch (const JSON::exception&) {
        return std::nullopt;
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

std::optional<NotesFolderStore::BookmarkData> bytesOf(const JSON& value) {
    if (!value.is_string()) return std::nullopt;
    return platform::base64Decoded(value.get_ref<const std::string&>());
}

// An optional member: absent or null is fine (nothing); any other type fails the key.
template <typename T, typename Read>
bool readOptional(const JSON& object, const char* key, std::optional<T>& out, Read read) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    out = read(*it);
    return out.has_value();
}

std::optional<std::string> textOf(const JSON& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<std::vector<LinkedPathResolver::Rule>> rulesOf(const JSON& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<LinkedPathResolver::Rule> rules;
    for (const auto& member : value) {
        if (!member.is_object()) return std::nullopt;
        const auto from = member.find("from");
        const auto to = member.find("to");
        if (from == member.end() || to == member.end() || !from->is_string() || !to->is_string()) return std::nullopt;
        rules.push_back({from->get<std::string>(), to->get<std::string>()});
    }
    return rules;
}

std::optional<std::map<std::string, LinkedFilesSettings::Located>> locatedOf(const JSON& value) {
    if (!value.is_object()) return std::nullopt;
    std::map<std::string, LinkedFilesSettings::Located> located;
    for (const auto& [fileID, member] : value.items()) {
        if (!member.is_object()) return std::nullopt;
        LinkedFilesSettings::Located entry;
        if (!readOptional(member, "relative", entry.relative, textOf)) return std::nullopt;
        if (!readOptional(member, "bookmark", entry.bookmark, bytesOf)) return std::nullopt;
        located.emplace(fileID, std::move(entry));
    }
    return located;
}

}  // namespace

std::filesystem::path LinkedFilesSettings::fileURL(const std::string& accountID) {
    return AccountDataRoot::root(accountID) / fileName;
}

void LinkedFilesSettings::save(const std::string& accountID) const {
    const std::filesystem::path file = fileURL(accountID);
    const std::string bytes = encoded();
    std::lock_guard lock(AccountDataRoot::dataRootLock());
    // A late save must not bring a removed account's folder back.
    if (AccountDataRoot::removedAccountIDs().contains(accountID)) return;
    writeFile(bytes, file);
}

void LinkedFilesSettings::writeFile(std::string_view bytes, const std::filesystem::path& file) {
    platform::createDirectories(file.parent_path());
    platform::writeFileAtomically(file, bytes);
}

LinkedFilesSettings LinkedFilesSettings::load(const std::string& accountID) {
    try {
        const auto text = platform::readFileIfExists(fileURL(accountID), maximumFileBytes);
        if (!text) return {};
        return decoded(*text).value_or(LinkedFilesSettings{});
    } catch (const std::exception&) {
        return {};
    }
}

std::string LinkedFilesSettings::encoded() const {
    JSON object = JSON::object();  // std::map underneath: keys come out sorted
    if (bookmark) object["bookmark"] = platform::base64Encoded(*bookmark);
    if (folderName) object["folderName"] = *folderName;
    JSON locatedObject = JSON::object();
    for (const auto& [fileID, entry] : located) {
        JSON member = JSON::object();
        if (entry.bookmark) member["bookmark"] = platform::base64Encoded(*entry.bookmark);
        if (entry.relative) member["relative"] = *entry.relative;
        locatedObject[fileID] = std::move(member);
    }
    object["located"] = std::move(locatedObject);
    JSON ruleArray = JSON::array();
    for (const auto& rule : rules) ruleArray.push_back(JSON{{"from", rule.from}, {"to", rule.to}});
    object["rules"] = std::move(ruleArray);
    return escapingSolidus(object.dump());
}

std::optional<LinkedFilesSettings> LinkedFilesSettings::decoded(std::string_view json) {
    const auto parsed = parseBounded(json);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    LinkedFilesSettings settings;
    if (!readOptional(*parsed, "bookmark", settings.bookmark, bytesOf)) settings.bookmark.reset();
    if (!readOptional(*parsed, "folderName", settings.folderName, textOf)) settings.folderName.reset();
    if (const auto it = parsed->find("rules"); it != parsed->end() && !it->is_null())
        settings.rules = rulesOf(*it).value_or(std::vector<LinkedPathResolver::Rule>{});
    if (const auto it = parsed->find("located"); it != parsed->end() && !it->is_null())
        settings.located = locatedOf(*it).value_or(std::map<std::string, Located>{});
    return settings;
}

}  // namespace quillar
