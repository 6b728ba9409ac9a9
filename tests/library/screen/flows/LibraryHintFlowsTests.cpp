// The library's hints: the two start hints from the second launch on, the quiet help after a search that still
// finds nothing 1.5 s later, and a what's-new card's action carried out in the library.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "tests/library/screen/flows/OpeningRecordingFlows.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Hint = std::optional<std::string>;

struct HintWorld : OpeningFlowsWorld {
    HintCenter& hints = HintCenter::shared();

    explicit HintWorld(bool offersSettings = true) {
        platform::Defaults::resetSharedForTesting(std::make_shared<platform::Defaults>());
        hints.resetForTesting();
        services.offersAppSettings = offersSettings;
        makeScreen();
    }
    ~HintWorld() {
        hints.resetForTesting();
        platform::Defaults::resetSharedForTesting();
    }
    void launches(std::int64_t count) { platform::Defaults::standard().setInteger(HintCenter::launchCountKey, count); }
    void documents(int count, const std::string& title = "Paper") {
        std::vector<RemoteDocument> list;
        for (int i = 0; i < count; ++i) list.push_back(document("D" + std::to_string(i), std::nullopt, title));
        model().setDocuments(list);
    }
    void search(const std::string& query) { model().setSearchQuery(query); }
};

TEST(LibraryHintFlows, StartHintsFromTheSecondLaunchByLibrarySize) {
    struct Case {
        std::int64_t launches;
        int documents;
        Hint at6s;        // on screen 6 s after the start
        Hint at8s;        // on screen 8 s after the start
        Hint waitingAt8s;  // kept for when the centre is free
        bool settings = true;  // the settings screen with the shortcuts list is built
    };
    const std::vector<Case> cases{
        {0, 9, {}, {}, {}},
        {1, 9, {}, {}, {}},
        {2, 4, {}, "hint.shortcuts", {}},
        {2, 5, "hint.library.row_menu", "hint.library.row_menu", "hint.shortcuts"},
        {7, 30, "hint.library.row_menu", "hint.library.row_menu", "hint.shortcuts"},
        // No hint points at a shortcuts list this build does not have.
        {2, 4, {}, {}, {}, false},
        {2, 5, "hint.library.row_menu", "hint.library.row_menu", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.launches) + " launches, " + std::to_string(c.documents) + " documents" +
                     (c.settings ? "" : ", no settings screen"));
        HintWorld world(c.settings);
        world.launches(c.launches);
        world.documents(c.documents);
        world.flows->scheduleLibraryHints();
        world.queue->advance(5999ms);
        EXPECT_FALSE(world.hints.active());
        world.queue->advance(1ms);
        EXPECT_EQ(world.hints.active(), c.at6s);
        world.queue->advance(2s);
        EXPECT_EQ(world.hints.active(), c.at8s);
        EXPECT_EQ(world.hints.waiting(), c.waitingAt8s);
    }
}

TEST(LibraryHintFlows, QuietHelpOnlyForASearchThatStillFindsNothing) {
    struct Case {
        const char* name;
        std::function<void(HintWorld&)> arrange;
        std::string query;
        Hint active;
        Hint waiting;
    };
    const std::vector<Case> cases{
        {"finds nothing", [](HintWorld& w) { w.documents(3, "Graphs"); }, "zebra", "hint.cross_search", {}},
        {"blank query", [](HintWorld&) {}, " \n\t", {}, {}},
        {"finds a document", [](HintWorld& w) { w.documents(1, "Zebra stripes"); }, "zebra", {}, {}},
        {"quiet help asked for",
         [](HintWorld&) { platform::Defaults::standard().setBool(HintCenter::quietHelpKey, true); }, "zebra", {}, {}},
        {"another hint on screen", [](HintWorld& w) { w.hints.showNow("hint.shortcuts"); }, "zebra",
         "hint.shortcuts", "hint.cross_search"},
        {"seen before", [](HintWorld& w) { w.hints.noteHintUsed("hint.cross_search"); }, "zebra", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HintWorld world;
        c.arrange(world);
        world.search(c.query);
        world.queue->advance(1499ms);
        EXPECT_NE(world.hints.active(), Hint("hint.cross_search"));
        EXPECT_FALSE(world.hints.waiting());
        world.queue->advance(1ms);
        EXPECT_EQ(world.hints.active(), c.active);
        EXPECT_EQ(world.hints.waiting(), c.waiting);
    }
}

TEST(LibraryHintFlows, TypingOnShowsTheQuietHelpForTheFinalQueryOnly) {
    HintWorld world;
    world.search("ze");
    world.queue->advance(1s);
    world.search("zebra");  // the first wait ends with another query in the field
    world.queue->advance(500ms);
    EXPECT_FALSE(world.hints.active());
    world.queue->advance(999ms);
    EXPECT_FALSE(world.hints.active());
    world.queue->advance(1ms);
    EXPECT_EQ(world.hints.active(), "hint.cross_search");

    // A query cleared before its wait ends shows nothing.
    HintWorld cleared;
    cleared.search("zebra");
    cleared.search("");
    cleared.queue->advance(2s);
    EXPECT_FALSE(cleared.hints.active());
}

TEST(LibraryHintFlows, AWhatsNewActionRunsAfterTheCardsCloseUnlessAReaderIsInFront) {
    using Action = LibraryScreenFlows::WhatsNewAction;
    struct Case {
        Action action;
        std::function<bool(LibraryScreenModel&)> done;
    };
    const std::vector<Case> cases{
        {Action::acrossPapers, [](LibraryScreenModel& s) { return s.libraryPlace() == LibraryPlace::crossPaper; }},
        {Action::researchThemes, [](LibraryScreenModel& s) { return s.showThemes(); }},
        {Action::extractFigures, [](LibraryScreenModel& s) { return s.showFigureBatch(); }},
        {Action::fileSyncSettings,
         [](LibraryScreenModel& s) {
             return s.showAppSettings() && s.appSettingsCategory() == SettingsCategory::sync;
         }},
        {Action::desktopLink, [](LibraryScreenModel& s) { return s.showDesktopLink(); }},
    };
    for (bool readerInFront : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.action)) + (readerInFront ? " over a reader" : ""));
            HintWorld world;
            auto& s = *world.screen;
            if (readerInFront) s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
            world.flows->performWhatsNewAction(c.action);
            world.queue->advance(599ms);
            EXPECT_FALSE(c.done(s));
            world.queue->advance(1ms);
            EXPECT_EQ(c.done(s), !readerInFront);
        }
    }
}

}  // namespace
}  // namespace quillar::test
