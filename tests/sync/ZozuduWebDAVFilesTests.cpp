// Removing an attachment's files from a WebDAV server in Zozudu's layout.
#include <gtest/gtest.h>

#include "Quillar/sync/webdav/ZozuduWebDAVFiles.h"
#include "tests/support/FakeWebDAVClient.h"

namespace quillar::test {
namespace {

TEST(ZozuduWebDAVFiles, DeletesThePropThenTheZipAndNeverAPathFromAnUnsafeKey) {
    auto client = std::make_shared<FakeWebDAVClient>();
    ZozuduWebDAVFiles files{client, "/unused", 60};
    files.deleteFiles("ABCD1234");
    EXPECT_EQ(client->deleted(), (std::vector<std::string>{"zozudu/ABCD1234.prop", "zozudu/ABCD1234.zip"}));

    for (const char* key : {"../x", "a/b", "", ".."})
        EXPECT_THROW(files.deleteFiles(key), ZozuduWebDAVFiles::UnsafeKeyError) << key;
    EXPECT_EQ(client->deleted().size(), 2u);
}

}  // namespace
}  // namespace quillar::test
