#pragma once
// A file manager that makes chosen calls fail: the n-th call of a kind of operation (optionally only among calls on
// paths a filter accepts) throws FileError instead of reaching the real file system. Tests of stores that must
// survive a failed write use it, since rights cannot make a write fail for root.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/files/FileManager.h"

namespace quillar::test {

class FaultyFileManager final : public platform::FileManager {
public:
    using Operation = platform::FileOperation;
    // Whether a call on these paths counts (for two-path calls, either path may match).
    using PathFilter = std::function<bool(const std::filesystem::path&)>;

    explicit FaultyFileManager(std::shared_ptr<platform::FileManager> inner = platform::SystemFileManager::shared());

    // From now on, the `nth` matching call of `operation` (1 = the next one) fails, and so do the `times` - 1
    // matching calls after it; `times` 0 makes every matching call from the `nth` on fail.
    void failCall(Operation operation, int nth = 1, PathFilter matching = {}, int times = 1);
    // Every call of `operation` on a path whose file name is `name` fails from now on.
    void failEvery(Operation operation, const std::string& fileName);
    void clearFailures();

    // Calls of a kind made so far (failed ones included), and how many failed on purpose.
    int calls(Operation operation) const;
    int injectedFailures() const;

    // A filter for paths with this file name.
    static PathFilter named(std::string fileName);

    platform::FileKind kind(const std::filesystem::path& path) override;
    std::vector<std::filesystem::path> contentsOfDirectory(const std::filesystem::path& folder,
                                                           bool includeHidden = false) override;
    std::string readFile(const std::filesystem::path& path, std::size_t maxBytes) override;
    void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) override;
    void copyItem(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void cloneFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void moveItem(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void replaceItem(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void removeItem(const std::filesystem::path& path) override;
    platform::FileAttributes attributes(const std::filesystem::path& path) override;
    void setModificationTime(const std::filesystem::path& path, TimePoint time) override;
    void createDirectory(const std::filesystem::path& folder, bool intermediates = true) override;

private:
    struct Rule {
        Operation operation;
        int nth;
        int times;
        PathFilter matching;
        int seen = 0;
    };

    void check(Operation operation, const std::filesystem::path& path,
               const std::filesystem::path& other = {});

    std::shared_ptr<platform::FileManager> inner_;
    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::map<Operation, int> calls_;
    int injected_ = 0;
};

}  // namespace quillar::test
