#include "Quillar/app/RenamePaperFileIntent.h"

#include <chrono>
#include <system_error>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// Removes the working copy when the run ends, however it ends; a failed removal is ignored.
class WorkingCopy {
public:
    explicit WorkingCopy(fs::path path) : path_(std::move(path)) {}
    ~WorkingCopy() {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string trimmedOfSpacesAndTabs(const std::string& text) {
    auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

void copyToWorkingPath(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const auto status = fs::status(from, error);
    if (error || !fs::is_regular_file(status)) {
        throw platform::FileError(from.string() + ": not a readable file");
    }
    if (fs::file_size(from, error) > RenamePaperFileIntent::maximumFileBytes || error) {
        throw platform::FileError(from.string() + ": the file is too large");
    }
    if (!fs::copy_file(from, to, fs::copy_options::none, error) || error) {
        throw platform::FileError(from.string() + ": could not be copied (" + error.message() + ")");
    }
}

// The start of a UTF-8 text cut to at most `bytes` bytes without splitting a character.
std::string cutToBytes(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::optional<std::string> RenamePaperFileIntent::safeFileName(const std::string& rendered) {
    std::string name = rendered;
    for (char& c : name) {
        if (c == '/' || c == '\0') c = '_';
    }
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    if (name.size() <= maximumNameBytes) return name;
    const auto dot = name.rfind('.');
    const std::string extension = dot != std::string::npos && dot > 0 && name.size() - dot <= 16 ? name.substr(dot) : "";
    std::string stem = cutToBytes(name.substr(0, name.size() - extension.size()), maximumNameBytes - extension.size());
    if (stem.empty()) return std::nullopt;
    return stem + extension;
}

std::pair<std::string, std::vector<PaperFilenameTemplate::Segment>> RenamePaperFileIntent::chosenTemplate(
    const std::optional<std::string>& parameter) {
    if (parameter && !trimmedOfSpacesAndTabs(*parameter).empty()) {
        auto segments = PaperFilenameTemplate::parseSegments(*parameter);
        if (PaperFilenameTemplate::containsToken(segments)) return {*parameter, std::move(segments)};
    }
    std::string preference = Preferences::renameTemplate();
    auto segments = PaperFilenameTemplate::parseSegments(preference);
    return {std::move(preference), std::move(segments)};
}

RenamePaperFileIntent::Result RenamePaperFileIntent::perform(PaperRenameServiceAPI& service) const {
    const std::string givenName = file.filename().string();
    platform::createDirectories(platform::AppFolders::privateTemporary(), 0700);
    WorkingCopy working(platform::AppFolders::privateTemporary() / (makeUUIDString() + ".pdf"));
    copyToWorkingPath(file, working.path());

    PaperRenameServiceAPI::Settings settings;
    std::tie(settings.templateText, settings.segments) = chosenTemplate(templateText);
    settings.allowsNetworkLookup = allowsNetworkLookup;
    settings.asciiOnly = platform::Defaults::standard().boolForKey(Preferences::Keys::renameASCIIOnly);

    const auto started = std::chrono::steady_clock::now();
    auto outcome = service.renameImportedPDF(working.path(), givenName, settings);
    service.recordOutcome(outcome, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

    Result result;
    result.fileName = givenName;
    auto newName = outcome.filename ? safeFileName(*outcome.filename) : std::nullopt;
    if (!newName) {
        result.kind = Result::Kind::unidentified;
        result.dialog = L10nCatalog::localizedText("intent.rename.result.unidentified");
    } else if (outcome.unchanged || *newName == givenName) {
        result.kind = Result::Kind::unchanged;
        result.dialog = L10nCatalog::localizedText("intent.rename.result.unchanged");
    } else {
        QuillarAnalytics::trackFeatureUsed(renamedFeature);
        result.kind = Result::Kind::renamed;
        result.bytes = platform::readFile(working.path(), maximumFileBytes);
        result.fileName = *newName;
        result.dialog = L10nCatalog::formattedText("intent.rename.result.renamed", {*newName});
    }
    return result;
}

}  // namespace quillar
