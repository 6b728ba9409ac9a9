#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AppFolders.h"

namespace quillar::test {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillar-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

IsolatedAppFolders::IsolatedAppFolders() {
    platform::AppFolders::overrideRootForTesting(folder_.path());
    platform::Defaults::resetSharedForTesting();
}

IsolatedAppFolders::~IsolatedAppFolders() {
    platform::Defaults::resetSharedForTesting();
    platform::AppFolders::overrideRootForTesting(std::nullopt);
}

}  // namespace quillar::test
