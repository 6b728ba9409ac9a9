#pragma once
// A folder for one test, removed with everything in it when the test ends.
#include <filesystem>

namespace quillar::test {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

// Redirects the application's folders (data, caches, config, temporary) below a fresh temporary folder and
// drops the shared defaults stores, for the life of the object.
class IsolatedAppFolders {
public:
    IsolatedAppFolders();
    ~IsolatedAppFolders();
    const std::filesystem::path& root() const { return folder_.path(); }

private:
    TemporaryFolder folder_;
};

}  // namespace quillar::test
