#include <gtest/gtest.h>

#include "Platform/cloudkv/FileCloudKeyValueStore.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar::platform;

TEST(FileCloudKeyValueStore, TwoDevicesExchangeThroughTheFile) {
    quillar::test::TemporaryFolder folder;
    FileCloudKeyValueStore mac(folder / "kv.json");
    FileCloudKeyValueStore phone(folder / "kv.json");
    std::vector<std::string> seen;
    phone.addExternalChangeObserver([&](const CloudExternalChange& change) {
        seen = *change.changedKeys->stringList();
    });
    mac.setString("lexomir.appLanguage", "de");
    mac.setBool("lexomir.darkenPDFPages", true);
    ASSERT_TRUE(mac.synchronize());
    ASSERT_TRUE(phone.synchronize());
    EXPECT_EQ(phone.object("lexomir.appLanguage"), PropertyValue("de"));
    EXPECT_EQ(seen.size(), 2u);

    // A key this device wrote since the last exchange wins over the file.
    phone.setString("lexomir.appLanguage", "fr");
    mac.remove("lexomir.darkenPDFPages");
    ASSERT_TRUE(mac.synchronize());
    ASSERT_TRUE(phone.synchronize());
    EXPECT_EQ(phone.object("lexomir.appLanguage"), PropertyValue("fr"));
    EXPECT_FALSE(phone.object("lexomir.darkenPDFPages"));
    EXPECT_EQ(seen, std::vector<std::string>{"lexomir.darkenPDFPages"});
    ASSERT_TRUE(mac.synchronize());
    EXPECT_EQ(mac.object("lexomir.appLanguage"), PropertyValue("fr"));
}
