// A library row's citation entries: offered only while citations can be copied; a copy reports its usage, shows
// its status texts for 4 s, and then marks or schedules the notes-folder hint.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/reader/models/CopyNotice.h"
#include "tests/library/screen/flows/OpeningRecordingFlows.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Kind = CitationCopier::Kind;

class FakeCopier final : public CitationCopier {
public:
    bool available = true;
    std::vector<std::string> copies;
    bool isAvailable() const override { return available; }
    void copy(Kind kind, const RemoteDocument& document, Status status, Done done) override {
        copies.push_back(document.id + (kind == Kind::key ? ":key" : ":bibtex"));
        status("Looking up the entry…");
        done({"@article{k}", true, kind == Kind::key ? "Key copied" : "BibTeX copied"});
    }
};

struct CitationWorld : OpeningFlowsWorld {
    InstalledRecordingTelemetry telemetry;
    std::shared_ptr<FakeCopier> copier = std::make_shared<FakeCopier>();
    CopyNotice notice{nullptr};
    std::vector<std::string> announced;
    HintCenter& hints = HintCenter::shared();
    bool notesFolder = false;

    explicit CitationWorld(bool offersSettings = true) {
        platform::Defaults::resetSharedForTesting(std::make_shared<platform::Defaults>());
        services.offersAppSettings = offersSettings;
        hints.resetForTesting();
        QObject::connect(&notice, &CopyNotice::announced, [this](const QString& t) { announced.push_back(t.toStdString()); });
        services.citations = copier;
        services.notice = &notice;
        services.notesFolderChosen = [this] { return notesFolder; };
        makeScreen();
    }
    ~CitationWorld() {
        hints.resetForTesting();
        platform::Defaults::resetSharedForTesting();
    }
};

TEST(LibraryCitationFlows, TheMenuOffersBothEntriesOnlyWhileCitationsCanBeCopied) {
    CitationWorld world;
    const auto paper = document("D1", "F1");
    using Entry = LibraryScreenFlows::CiteMenuEntry;
    EXPECT_EQ(world.flows->citeMenu(paper), (std::vector<Entry>{{"cite.menu.bibtex", "text.quote", Kind::bibtex},
                                                               {"cite.menu.key", "key", Kind::key}}));
    world.copier->available = false;
    EXPECT_TRUE(world.flows->citeMenu(paper).empty());
    EXPECT_TRUE(world.screen->rowContextMenu(document("sample-1", "F2")).empty());
}

TEST(LibraryCitationFlows, ACopyReportsShowsItsTextsAndNudgesTowardTheNotesFolder) {
    struct Case {
        Kind kind;
        bool notesFolder;
        std::string feature;
        std::string finalText;
        bool settings = true;  // the settings screen, where the folder is chosen, is built
    };
    const std::vector<Case> cases{
        {Kind::bibtex, false, "copy_bibtex", "BibTeX copied"},
        {Kind::key, false, "copy_citation_key", "Key copied"},
        {Kind::key, true, "copy_citation_key", "Key copied"},
        {Kind::bibtex, true, "copy_bibtex", "BibTeX copied"},
        // Without the settings screen no hint sends the user looking for it.
        {Kind::key, false, "copy_citation_key", "Key copied", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feature + (c.notesFolder ? " with a notes folder" : " without a notes folder") +
                     (c.settings ? "" : ", no settings screen"));
        CitationWorld world(c.settings);
        world.notesFolder = c.notesFolder;
        world.flows->copyCitation(c.kind, document("D1", "F1"));
        EXPECT_TRUE(world.copier->copies.empty());  // the menu returns before the copy runs
        const auto used = world.telemetry.analytics->events("Feature.used");
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(used[0].at("feature"), c.feature);
        EXPECT_EQ(used[0].at("via"), "context_menu");
        EXPECT_EQ(used[0].at("surface"), "library");

        world.queue->runPending();
        EXPECT_EQ(world.copier->copies.size(), 1u);
        EXPECT_EQ(world.announced, (std::vector<std::string>{"Looking up the entry…", c.finalText}));
        EXPECT_TRUE(world.notice.isVisible());
        world.queue->advance(1999ms);
        EXPECT_FALSE(world.hints.active());
        world.queue->advance(1ms);
        EXPECT_EQ(world.hints.active(), c.notesFolder || !c.settings ? std::nullopt
                                                                     : std::optional<std::string>("hint.notes_folder"));
        EXPECT_EQ(world.hints.isSeen("hint.notes_folder"), c.notesFolder);
        world.queue->advance(1999ms);
        EXPECT_TRUE(world.notice.isVisible());
        world.queue->advance(1ms);
        EXPECT_FALSE(world.notice.isVisible());
    }
}

TEST(LibraryCitationFlows, RowActionsCopyThroughTheFlows) {
    CitationWorld world;
    world.screen->performRowAction(LibraryRowAction::citeKey, document("D7", "F7"));
    world.queue->runPending();
    EXPECT_EQ(world.copier->copies, std::vector<std::string>{"D7:key"});
}

}  // namespace
}  // namespace quillar::test
