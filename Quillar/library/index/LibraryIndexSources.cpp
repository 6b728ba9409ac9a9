#include "Quillar/library/index/LibraryIndexSources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/account/AccountDataRoot.h"

namespace quillar {

namespace {

// A meta record is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t maximumMetaBytes = 1 << 20;

}  // namespace

std::optional<std::string> LibraryIndexSources::contentSha1OfMetaFile(const std::filesystem::path& file) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error || size > maximumMetaBytes) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    auto json = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return std::nullopt;
    auto found = json.find("contentSha1");
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

LibraryIndexSources LibraryIndexSources::live() {
    LibraryIndexSources sources;
    sources.sidecars = [] { return std::vector<Sidecar>{}; };
    sources.sidecarAnnotations = [](const std::filesystem::path&) {
        return std::optional<std::vector<TextAnnotation>>{};
    };
    sources.storedDocument = [](const std::string&) { return std::optional<RemoteDocument>{}; };
    sources.contentSha1 = [](const std::string& fileId) -> std::optional<std::string> {
        if (!isSafePathComponent(fileId)) return std::nullopt;
        return contentSha1OfMetaFile(AccountDataRoot::activeRoot() / "meta" / (fileId + ".json"));
    };
    return sources;
}

}  // namespace quillar
