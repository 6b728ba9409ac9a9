// The updater plug-in host: availability, loading only signed modules, starting, cancelling, and the phases the
// plug-in's events lead to, with a stand-in module built for the tests.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/models/MacRenovixUpdateController.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "tests/app/RenovixTestSupport.h"

using namespace quillar;
using quillar::test::PluginFolder;
using quillar::test::SystemLogCapture;
using Phase = MacRenovixUpdateFlow::Phase;
using Steps = std::vector<std::string>;

namespace {

struct Host {
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    platform::Defaults defaults;
    SystemLogCapture log;
    std::unique_ptr<MacRenovixUpdateController> controller;

    explicit Host(const PluginFolder* plugins, std::string feed = "https://updates.quillar.app/feed.json") {
        MainQueue::setShared(queue);
        controller = std::make_unique<MacRenovixUpdateController>(MacRenovixUpdateController::Configuration{
            plugins ? std::optional(plugins->module) : std::nullopt, std::move(feed),
            plugins ? plugins->key.publicKeyBase64() : "", &defaults});
    }
    ~Host() {
        controller.reset();
        MainQueue::setShared(nullptr);
    }
};

}  // namespace

TEST(MacRenovixUpdateController, EventsMoveThePhaseAndAreLogged) {
    struct Case {
        Phase from;
        std::int64_t code;
        double fraction;
        const char* text;
        Phase expected;
        const char* logLine;  // null: no line
    } cases[] = {
        {Phase::checking(), 2, 0.5, nullptr, Phase::downloading(0.5), "event=2 fraction=0.5 phase=downloading(0.5)"},
        {Phase::checking(), 2, -1, nullptr, Phase::downloading(std::nullopt), "event=2 fraction=-1.0 phase=downloading(-)"},
        {Phase::checking(), 1, 0.7, "2.0", Phase::downloading(std::nullopt), "event=1 fraction=0.7 phase=downloading(-)"},
        {Phase::downloading(0.9), 3, 1.0, nullptr, Phase::extracting(1.0), "event=3 fraction=1.0 phase=extracting(1.0)"},
        {Phase::downloading(0.9), 3, 1.5, nullptr, Phase::extracting(std::nullopt), "event=3 fraction=1.5 phase=extracting(-)"},
        {Phase::downloading(0.9), 3, NAN, nullptr, Phase::extracting(std::nullopt), "event=3 fraction=nan phase=extracting(-)"},
        {Phase::extracting(0.2), 4, -1, nullptr, Phase::installing(), "event=4 fraction=-1.0 phase=installing"},
        {Phase::checking(), 5, -1, "disk full", Phase::failed("disk full"), "event=5 fraction=-1.0 phase=failed(\"disk full\")"},
        {Phase::checking(), 6, -1, nullptr, Phase::failed(std::nullopt), "event=6 fraction=-1.0 phase=failed(-)"},
        {Phase::checking(), 7, -1, nullptr, Phase::checking(), nullptr},
        {Phase::checking(), -1, -1, nullptr, Phase::checking(), nullptr},
        {Phase::idle(), 0, -1, nullptr, Phase::idle(), "event=0 fraction=-1.0 phase=idle"},
    };
    for (const auto& c : cases) {
        Host host(nullptr);
        host.controller->setPhaseForTesting(c.from);
        host.controller->updaterWithEvent(c.code, c.fraction, c.text ? std::optional<std::string>(c.text) : std::nullopt);
        EXPECT_EQ(host.controller->phase(), c.expected) << c.code << " " << c.fraction;
        auto lines = host.log.lines();
        if (c.logLine) {
            EXPECT_EQ(lines, Steps{std::string("[renovix-update] ") + c.logLine});
        } else {
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
    }
}

TEST(MacRenovixUpdateController, StartsASignedPluginCancelsAndRestartsAfterAFailureWithoutReloading) {
    PluginFolder plugins(QUILLAR_FAKE_RENOVIX);
    Host host(&plugins);
    ASSERT_TRUE(host.controller->isAvailable());
    host.controller->startUpdater();
    // Event 0 arrived on the main thread at once; event 1 came from a worker and waits on the main queue.
    EXPECT_EQ(host.controller->phase(), Phase::checking());
    host.queue->runPending();
    EXPECT_EQ(host.controller->phase(), Phase::downloading(std::nullopt));
    EXPECT_EQ(plugins.steps(), (Steps{"loaded", "create", "start"}));

    host.controller->startUpdater();  // running: not restarted
    EXPECT_EQ(plugins.steps().size(), 3u);
    host.controller->cancel();
    EXPECT_EQ(host.controller->phase(), Phase::idle());
    EXPECT_EQ(plugins.steps().back(), "cancel");

    for (Phase unstoppable : {Phase::extracting(0.5), Phase::installing(), Phase::failed("x")}) {
        host.controller->setPhaseForTesting(unstoppable);
        host.controller->cancel();
        EXPECT_EQ(host.controller->phase(), unstoppable);
    }
    host.controller->clearFailure();
    EXPECT_EQ(host.controller->phase(), Phase::idle());
    host.controller->setPhaseForTesting(Phase::failed(std::nullopt));
    host.controller->startUpdater();
    host.queue->runPending();
    EXPECT_EQ(plugins.steps(), (Steps{"loaded", "create", "start", "cancel", "start"}));
}

TEST(MacRenovixUpdateController, NeverLoadsAModuleWhoseSignatureDoesNotCheckOut) {
    enum class Fault { unsigned_, tampered, otherKey, shortSignature };
    for (Fault fault : {Fault::unsigned_, Fault::tampered, Fault::otherKey, Fault::shortSignature}) {
        PluginFolder plugins(QUILLAR_FAKE_RENOVIX, fault != Fault::unsigned_);
        const std::string signature = plugins.module.string() + ".sig";
        if (fault == Fault::tampered) {
            std::string bytes = test::readAll(plugins.module);
            bytes[bytes.size() / 2] ^= 0x01;
            test::writeAll(plugins.module, bytes);
        } else if (fault == Fault::otherKey) {
            test::writeAll(signature, test::TestSigningKey().sign(test::readAll(plugins.module)));
        } else if (fault == Fault::shortSignature) {
            test::writeAll(signature, test::readAll(signature).substr(0, 63));
        }
        Host host(&plugins);
        host.controller->startUpdater();
        EXPECT_EQ(host.controller->phase(), Phase::failed(std::nullopt)) << int(fault);
        EXPECT_TRUE(plugins.steps().empty()) << int(fault);
        EXPECT_EQ(host.log.lines(), Steps{"[renovix-update] plugin load failed: QuillarRenovix.bundle did not load"});
        EXPECT_FALSE(host.controller->isPluginLoaded());
    }
}

TEST(MacRenovixUpdateController, ReportsWhyAPluginCannotBeUsed) {
    struct Case {
        const char* module;
        const char* detail;
    } cases[] = {
        {QUILLAR_FAKE_RENOVIX_ABI2, "principal class lacks QuillarRenovixUpdaterProtocol"},
        {QUILLAR_FAKE_RENOVIX_NULL_CREATE, "principal class lacks QuillarRenovixUpdaterProtocol"},
        {QUILLAR_FAKE_RENOVIX_NO_PRINCIPAL, "QuillarRenovix.bundle did not load"},
    };
    for (const auto& c : cases) {
        PluginFolder plugins(c.module);
        Host host(&plugins);
        host.controller->startUpdater();
        EXPECT_EQ(host.controller->phase(), Phase::failed(std::nullopt)) << c.module;
        EXPECT_EQ(host.log.lines(), Steps{std::string("[renovix-update] plugin load failed: ") + c.detail});
        EXPECT_THROW(host.controller->loadPlugin(), MacRenovixUpdateController::PluginUnavailable);
    }

    PluginFolder plugins(QUILLAR_FAKE_RENOVIX);
    Host host(&plugins);
    ASSERT_TRUE(host.controller->isAvailable());  // decided while the file was there
    std::filesystem::remove(plugins.module);
    host.controller->startUpdater();
    EXPECT_EQ(host.controller->phase(), Phase::failed(std::nullopt));
    EXPECT_EQ(host.log.lines(), Steps{"[renovix-update] plugin load failed: QuillarRenovix.bundle not in PlugIns"});
}

TEST(MacRenovixUpdateController, OffersInPlaceUpdatesOnlyWithThePluginAnHttpsFeedAndAKey) {
    PluginFolder plugins(QUILLAR_FAKE_RENOVIX);
    EXPECT_TRUE(Host(&plugins).controller->isAvailable());
    EXPECT_FALSE(Host(&plugins, "http://updates.quillar.app/feed.json").controller->isAvailable());
    EXPECT_FALSE(Host(&plugins, "").controller->isAvailable());
    EXPECT_FALSE(Host(nullptr).controller->isAvailable());
    Host noKey(nullptr);
    EXPECT_FALSE(noKey.controller->isAvailable());

    Host http(&plugins, "http://updates.quillar.app/feed.json");
    http.controller->startUpdater();
    EXPECT_EQ(http.controller->phase(), Phase::idle());
    EXPECT_TRUE(plugins.steps().empty());
}

TEST(MacRenovixUpdateController, AutoStartsOnlyForAnHttpsFeedOverride) {
    PluginFolder plugins(QUILLAR_FAKE_RENOVIX);
    {
        Host host(&plugins);
        host.defaults.setBool(MacRenovixUpdateController::autoStartKey, true);
        host.controller->autoStartIfRequested();  // no override
        host.defaults.setString(MacRenovixUpdateController::feedOverrideKey, "http://evil.test/feed");
        host.controller->autoStartIfRequested();
        EXPECT_EQ(host.controller->phase(), Phase::idle());
        EXPECT_EQ(host.log.lines(), Steps{"[renovix-update] auto start refused (feed override not https)"});
        EXPECT_TRUE(plugins.steps().empty());
    }
    Host host(&plugins);
    host.defaults.setString(MacRenovixUpdateController::feedOverrideKey, "https://beta.quillar.app/feed");
    host.controller->autoStartIfRequested();  // not asked to
    EXPECT_TRUE(plugins.steps().empty());
    host.defaults.setBool(MacRenovixUpdateController::autoStartKey, true);
    host.controller->autoStartIfRequested();
    EXPECT_EQ(host.controller->phase(), Phase::checking());
    EXPECT_EQ(host.log.lines().front(), "[renovix-update] auto start (feed override: https://beta.quillar.app/feed)");
    EXPECT_EQ(plugins.steps(), (Steps{"loaded", "create", "start"}));
}

TEST(Ed25519PublicKey, ReadsBase64OrHexadecimalOfExactly32Bytes) {
    const std::string hex(64, 'a');
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {hex, true},
        {" " + hex + "\n", true},
        {hex.substr(2), false},
        {std::string(63, 'a') + "g", false},
        {test::TestSigningKey().publicKeyBase64(), true},
        {"AAAA", false},
        {std::string(43, 'A') + "A", false},  // 44 characters without padding: 33 bytes
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::parseEd25519PublicKey(c.text).has_value(), c.valid) << c.text;
}
