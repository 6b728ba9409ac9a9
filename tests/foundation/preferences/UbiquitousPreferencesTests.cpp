#include <gtest/gtest.h>

#include "Platform/cloudkv/InMemoryCloudKeyValueStore.h"
#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "Quillar/settings/DeviceRole.h"

using namespace quillar;
using platform::CloudExternalChange;
using platform::Defaults;
using platform::InMemoryCloudKeyValueStore;
using platform::PropertyValue;

namespace {

class MirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::resetSharedForTesting(local);
        platform::CloudKeyValueStore::setDefaultStore(cloud);
        MainQueue::setShared(queue);
        UbiquitousPreferences::resetForTesting();
        token = NotificationCenter::defaultCenter().addObserver(
            UbiquitousPreferences::didApplyFromCloudNotification, nullptr, [this](const Notification&) { ++posts; });
    }
    void TearDown() override {
        UbiquitousPreferences::resetForTesting();
        Defaults::resetSharedForTesting();
        platform::CloudKeyValueStore::setDefaultStore(nullptr);
        MainQueue::setShared(nullptr);
    }
    // A setter of a mirrored key: write locally, then the mirror step.
    void setLocal(const std::string& key, PropertyValue value) {
        local->set(key, std::move(value));
        UbiquitousPreferences::mirrorIfListed(key);
    }
    void receive(std::vector<std::pair<std::string, std::optional<PropertyValue>>> values, long long reason,
                 std::optional<std::vector<std::string>> keys) {
        CloudExternalChange change;
        change.reason = PropertyValue(reason);
        if (keys) change.changedKeys = PropertyValue(*keys);
        cloud->receiveFromOtherDevice(values, change);
        queue->runPending();
    }

    std::shared_ptr<Defaults> local = std::make_shared<Defaults>();
    std::shared_ptr<InMemoryCloudKeyValueStore> cloud = std::make_shared<InMemoryCloudKeyValueStore>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<ObservationToken> token;
    int posts = 0;
};

}  // namespace

TEST_F(MirrorTest, LayoutKeysGetThisDeviceRoleCopyWhileSeparateSyncIsOn) {
    setLocal("lexomir.readerToolbarOrder", "find,sync");
    EXPECT_EQ(cloud->object("lexomir.readerToolbarOrder.desktop"), PropertyValue("find,sync"));
    EXPECT_FALSE(cloud->object("lexomir.readerToolbarOrder"));

    local->setString(DeviceRole::key, "mobile");
    setLocal("lexomir.readerToolbarOrder", "sync");
    EXPECT_EQ(cloud->object("lexomir.readerToolbarOrder.mobile"), PropertyValue("sync"));

    local->remove(DeviceRole::key);
    local->setBool(UbiquitousPreferences::layoutSyncSeparateKey, false);
    setLocal("lexomir.readerToolbarOrder", "outline");
    EXPECT_EQ(cloud->object("lexomir.readerToolbarOrder"), PropertyValue("outline"));
}

TEST_F(MirrorTest, RemovedLocalValueLeavesTheCloudButTextKeyOfOtherTypeIsNeitherPushedNorRemoved) {
    setLocal("lexomir.appLanguage", "de");
    local->remove("lexomir.appLanguage");
    UbiquitousPreferences::mirrorIfListed("lexomir.appLanguage");
    EXPECT_FALSE(cloud->object("lexomir.appLanguage"));

    cloud->setString("lexomir.inkPenKind", "pen");
    setLocal("lexomir.inkPenKind", 3);
    EXPECT_EQ(cloud->object("lexomir.inkPenKind"), PropertyValue("pen"));
    // A key that is not mirrored never reaches the cloud.
    setLocal("lexomir.notMirrored", "x");
    EXPECT_FALSE(cloud->object("lexomir.notMirrored"));
}

TEST_F(MirrorTest, StartPushesLocalOnlyKeysPullsCloudValuesAndPostsOnce) {
    local->setBool("lexomir.darkenPDFPages", true);
    cloud->setString("lexomir.appLanguage", "fr");
    cloud->setBool("lexomir.defaultInkEnabled", false);
    local->setBool("lexomir.defaultInkEnabled", false);
    int writesBefore = cloud->writeCount();
    UbiquitousPreferences::start();
    EXPECT_EQ(cloud->object("lexomir.darkenPDFPages"), PropertyValue(true));
    EXPECT_EQ(local->stringForKey("lexomir.appLanguage"), "fr");
    // The first pull (bootstrap) does not post; the second finds nothing new, so nothing is posted.
    EXPECT_EQ(posts, 0);
    EXPECT_GT(cloud->writeCount(), writesBefore);
    // The device-layout defaults ran once.
    EXPECT_EQ(local->integerForKey("lexomir.layoutDefaultsVersion"), 1);
}

TEST_F(MirrorTest, PulledValuesAreNotPushedBackBySettersThatReact) {
    UbiquitousPreferences::start();
    auto reacting = NotificationCenter::defaultCenter().addObserver(
        UbiquitousPreferences::didApplyFromCloudNotification, nullptr, [](const Notification&) {});
    int writes = 0;
    auto observer = local->addObserver([&](const std::string& key) {
        if (key == "lexomir.appLanguage") {
            // A store reacting to the pulled value while the pull is still writing.
            EXPECT_TRUE(UbiquitousPreferences::isApplyingFromCloud());
            writes = cloud->writeCount();
            UbiquitousPreferences::mirrorIfListed("lexomir.inkPenColor");
            EXPECT_EQ(cloud->writeCount(), writes);
        }
    });
    receive({{"lexomir.appLanguage", PropertyValue("ja")}}, CloudExternalChange::serverChange,
            std::vector<std::string>{"lexomir.appLanguage"});
    local->removeObserver(observer);
    EXPECT_EQ(local->stringForKey("lexomir.appLanguage"), "ja");
    EXPECT_EQ(posts, 1);
}

TEST_F(MirrorTest, ExternalChangesFollowReasonRoleAndKeyList) {
    UbiquitousPreferences::start();
    // A phone's layout change arrives under ".mobile" and is not applied on this desktop.
    receive({{"lexomir.readerToolbarOrder.mobile", PropertyValue("sync")}}, CloudExternalChange::serverChange,
            std::vector<std::string>{"lexomir.readerToolbarOrder.mobile"});
    EXPECT_FALSE(local->contains("lexomir.readerToolbarOrder"));
    EXPECT_EQ(posts, 0);
    // An account change writes and posts nothing.
    receive({{"lexomir.appLanguage", PropertyValue("it")}}, CloudExternalChange::accountChange,
            std::vector<std::string>{"lexomir.appLanguage"});
    EXPECT_FALSE(local->contains("lexomir.appLanguage"));
    EXPECT_EQ(posts, 0);
    cloud->remove("lexomir.appLanguage");
    // Without a key list every mirrored key is pulled; equal booleans do not count as a change.
    local->setBool("lexomir.readerSidebarVisible", true);
    receive({{"lexomir.readerSidebarVisible.desktop", PropertyValue(1)}}, CloudExternalChange::initialSync, std::nullopt);
    EXPECT_EQ(posts, 0);
    receive({{"lexomir.readerToolbarOrder.desktop", PropertyValue("find")}}, CloudExternalChange::quotaViolation,
            std::nullopt);
    EXPECT_EQ(local->stringForKey("lexomir.readerToolbarOrder"), "find");
    EXPECT_EQ(posts, 1);
}

TEST_F(MirrorTest, TurningSeparateSyncOnSeedsCopiesAndOffCollapsesThisDevicesCopy) {
    local->setBool(UbiquitousPreferences::layoutSyncSeparateKey, false);
    cloud->setString("lexomir.defaultReaderLayout", "single");
    cloud->setString("lexomir.readerSidebarTab.mobile", "outline");
    local->setString("lexomir.readerSidebarTab", "thumbnails");
    UbiquitousPreferences::setLayoutSyncSeparate(true);
    EXPECT_EQ(cloud->object("lexomir.defaultReaderLayout.mobile"), PropertyValue("single"));
    EXPECT_EQ(cloud->object("lexomir.defaultReaderLayout.desktop"), PropertyValue("single"));
    EXPECT_EQ(cloud->object("lexomir.readerSidebarTab.mobile"), PropertyValue("outline"));
    EXPECT_EQ(cloud->object("lexomir.readerSidebarTab.desktop"), PropertyValue("thumbnails"));
    EXPECT_EQ(cloud->object(UbiquitousPreferences::layoutSyncSeparateKey), PropertyValue(true));

    cloud->setString("lexomir.defaultReaderLayout.desktop", "dual");
    UbiquitousPreferences::setLayoutSyncSeparate(false);
    EXPECT_EQ(cloud->object("lexomir.defaultReaderLayout"), PropertyValue("dual"));
    EXPECT_EQ(cloud->object("lexomir.defaultReaderLayout.mobile"), PropertyValue("single"));
}

TEST(DeviceLayoutDefaults, OnlyAnInstallUsedBeforeGetsThemAndOnlyOnce) {
    Defaults fresh;
    applyDeviceLayoutDefaults(fresh);
    EXPECT_EQ(fresh.integerForKey("lexomir.layoutDefaultsVersion"), 1);
    EXPECT_FALSE(fresh.contains("lexomir.readerToolbarOrder"));

    Defaults used;
    used.setString("whatsNew.lastSeenVersion", "1.0");
    used.setBool("lexomir.readerThemeColumnVisible", true);
    applyDeviceLayoutDefaults(used);
    EXPECT_EQ(used.stringForKey("lexomir.readerToolbarOrder"),
              "find,highlight,sticky,inkColor,underline,rectHighlight,highlightPen,image,freeText,annotationList,"
              "outline,readingMode,figuresList,sync");
    EXPECT_TRUE(used.boolForKey("lexomir.readerThemeColumnVisible"));
    EXPECT_FALSE(used.boolForKey("lexomir.readerManuscriptColumnVisible"));
    used.remove("lexomir.readerToolbarOrder");
    applyDeviceLayoutDefaults(used);
    EXPECT_FALSE(used.contains("lexomir.readerToolbarOrder"));
}
