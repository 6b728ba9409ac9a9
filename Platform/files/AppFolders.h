#pragma once
// The folders the application keeps its files in, after the XDG base-directory rules.
#include <filesystem>
#include <optional>

namespace quillar::platform {

class AppFolders {
public:
    // $XDG_DATA_HOME (default ~/.local/share): where the product folder lives.
    static std::filesystem::path applicationSupport();
    // applicationSupport()/Quillar, created on demand by callers.
    static std::filesystem::path productFolder();
    // applicationSupport()/Lexomir: ink packages and their sync state.
    static std::filesystem::path lexomirFolder();
    // $XDG_CACHE_HOME/Quillar (default ~/.cache/Quillar).
    static std::filesystem::path caches();
    // $XDG_CONFIG_HOME/Quillar (default ~/.config/Quillar): the defaults suites.
    static std::filesystem::path config();
    // A private (0700) folder for temporary files, created when first asked for:
    // $XDG_RUNTIME_DIR/Quillar when that is set, else caches()/tmp. Never the shared /tmp.
    static std::filesystem::path privateTemporary();
    // The read-only resources: $QUILLAR_RESOURCES_DIR, else "resources" beside the executable,
    // else ../share/quillar beside it.
    static std::filesystem::path resources();

    // Tests point every folder below one root.
    static void overrideRootForTesting(const std::optional<std::filesystem::path>& root);
};

// Creates a folder (and its parents) with the given mode for the last component; throws FileError.
void createDirectories(const std::filesystem::path& folder, unsigned mode = 0755);

// A new temporary file path in the private folder, opened 0600 with O_EXCL; returns the path and the open descriptor.
struct TemporaryFile {
    std::filesystem::path path;
    int fd = -1;
};
TemporaryFile createPrivateTemporaryFile(const std::string& prefix);

}  // namespace quillar::platform
