// Bringing back a remembered partner when a paper opens from the library: the decision and its log lines, and the
// pair opened side by side with its pages and link.
#include <gtest/gtest.h>

#include "Quillar/foundation/preferences/Preferences.h"
#include "tests/library/screen/flows/OpeningFlowsTestSupport.h"

namespace quillar::test {
namespace {

using Via = QuillarAnalytics::ReaderVia;

PairMemory memoryBeside(std::string partner) {
    PairMemory memory;
    memory.partner = PairPartner{std::move(partner)};
    return memory;
}

PairPartnerLookup ready(std::string fileId) { return {PairPartnerState::ready, openPaper(std::move(fileId))}; }

TEST(LibraryRememberedPairs, EachReasonToOpenAloneIsLoggedOnceAMemoryExists) {
    struct Case {
        const char* what;
        std::optional<PairMemory> memory;
        PairPartnerLookup lookup;
        SizeClass sizeClass;
        bool singleByDefault;
        std::optional<std::string> line;  // none: silent
    } cases[] = {
        {"no memory", std::nullopt, ready("P"), SizeClass::regular, false, std::nullopt},
        {"no partner", PairMemory{}, ready("P"), SizeClass::regular, false, "open F alone · noPartner"},
        {"partner gone", memoryBeside("P"), {PairPartnerState::gone, {}}, SizeClass::regular, false,
         "open F alone · partnerGone"},
        {"single pane memory", [] { auto m = memoryBeside("P"); m.dual = false; return m; }(), ready("P"),
         SizeClass::regular, false, "open F alone · notTwoPanes"},
        {"compact window", memoryBeside("P"), ready("P"), SizeClass::compact, false, "open F alone · compactWidth"},
        {"single by default", memoryBeside("P"), ready("P"), SizeClass::regular, true,
         "open F alone · singleByDefault"},
        {"elsewhere", memoryBeside("P"), {PairPartnerState::elsewhere, {}}, SizeClass::regular, false,
         "open F alone · partnerElsewhere"},
        {"not on device", memoryBeside("P"), {PairPartnerState::notOnDevice, {}}, SizeClass::regular, false,
         "open F alone · partnerNotOnDevice"},
        {"trashed", memoryBeside("P"), {PairPartnerState::trashed, {}}, SizeClass::regular, false,
         "open F alone · partnerTrashed"},
        {"its own partner", memoryBeside("F"), ready("F"), SizeClass::regular, false, std::nullopt},
        {"ready without a paper", memoryBeside("P"), {PairPartnerState::ready, {}}, SizeClass::regular, false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        FlowsWorld world(c.sizeClass);
        if (c.singleByDefault) Preferences::setDefaultReaderLayout(DefaultReaderLayoutMode::single);
        if (c.memory) world.pairs->memories["F"] = *c.memory;
        world.pairs->lookups["P"] = c.lookup;
        world.pairs->lookups["F"] = c.lookup;
        EXPECT_FALSE(world.flows->rememberedPair(openPaper("F"), true)) << c.what;
        const auto lines = FlowsWorld::lines("pair-memory");
        EXPECT_EQ(lines, c.line ? std::vector<std::string>{*c.line} : std::vector<std::string>{}) << c.what;
    }
}

TEST(LibraryRememberedPairs, AGonePartnerIsForgottenThenTheNextOpenIsSilent) {
    FlowsWorld world;
    world.pairs->memories["F"] = memoryBeside("P");
    world.pairs->lookups["P"] = {PairPartnerState::gone, {}};
    world.flows->presentReader(openPaper("F"), Via::library);
    EXPECT_EQ(world.pairs->forgotten, (std::vector<std::string>{"F"}));
    world.openDocuments.closeAll();
    world.screen->setPath({});
    world.flows->presentReader(openPaper("F"), Via::library);
    EXPECT_EQ(FlowsWorld::lines("pair-memory"), (std::vector<std::string>{"open F alone · partnerGone"}));
}

TEST(LibraryRememberedPairs, SamplesKnownPapersAndReadersOnScreenNeverAsk) {
    struct Case {
        const char* what;
        bool sample;
        bool open;
        bool snapshot;
        bool allowed;
    } cases[] = {
        {"sample", true, false, false, true},
        {"already open", false, true, false, true},
        {"snapshot kept", false, false, true, true},
        {"not allowed", false, false, false, false},
    };
    for (const auto& c : cases) {
        FlowsWorld world;
        world.pairs->memories["F"] = PairMemory{};  // would log noPartner if asked
        auto paper = openPaper("F");
        paper.isSample = c.sample;
        if (c.open) world.openDocuments.open(paper);
        if (c.snapshot) world.openDocuments.snapshots()["F"] = {};
        EXPECT_FALSE(world.flows->rememberedPair(paper, c.allowed)) << c.what;
        EXPECT_TRUE(FlowsWorld::lines("pair-memory").empty()) << c.what;
    }
}

TEST(LibraryRememberedPairs, APairOpensSideBySideWithItsPagesAndLink) {
    struct Case {
        const char* what;
        ReaderPane pane;
        bool swapped;
        bool linked;
        int page;
        int partnerPage;
        bool asked;
        std::string line;
        std::optional<OpenDocumentsSession::LinkedPages> linkedPages;
    } cases[] = {
        {"asked for, right, swapped, linked", ReaderPane::right, true, true, 2, 3, true,
         "open F on right p.asked beside P p.4 · swapped · linked", OpenDocumentsSession::LinkedPages{"P", "F"}},
        {"negative pages", ReaderPane::left, false, true, -3, -1, false, "open F on left p.1 beside P p.1 · linked",
         OpenDocumentsSession::LinkedPages{"F", "P"}},
        {"plain", ReaderPane::left, false, false, 4, 0, false, "open F on left p.5 beside P p.1", std::nullopt},
    };
    for (const auto& c : cases) {
        FlowsWorld world;
        auto& session = world.openDocuments;
        auto memory = memoryBeside("P");
        memory.pane = c.pane;
        memory.panesSwapped = c.swapped;
        memory.pagesLinked = c.linked;
        memory.page = c.page;
        memory.partnerPage = c.partnerPage;
        world.pairs->memories["F"] = memory;
        world.pairs->lookups["P"] = ready("P");
        if (c.asked) session.queueJump(NoteSource::Target{7}, std::string("F"), std::nullopt);

        world.flows->presentReader(openPaper("F"), Via::library);
        EXPECT_EQ(FlowsWorld::lines("pair-memory"), (std::vector<std::string>{c.line})) << c.what;
        const auto other = c.pane == ReaderPane::right ? ReaderPane::left : ReaderPane::right;
        EXPECT_EQ(c.pane == ReaderPane::right ? session.rightFileId() : session.leftFileId(), "F") << c.what;
        EXPECT_EQ(other == ReaderPane::right ? session.rightFileId() : session.leftFileId(), "P") << c.what;
        EXPECT_EQ(session.activeFileId(), "F") << c.what;
        EXPECT_EQ(session.panesSwapped(), c.swapped) << c.what;
        EXPECT_FALSE(session.readerShowsSinglePane()) << c.what;
        EXPECT_EQ(session.pendingJumps().at("F"), c.asked ? 7 : std::max(c.page, 0)) << c.what;
        EXPECT_EQ(session.pendingJumps().at("P"), std::max(c.partnerPage, 0)) << c.what;
        EXPECT_EQ(session.pendingLinkedPages(), c.linkedPages) << c.what;
        // The paper's soft-dark prewarm starts at the remembered page unless another place was asked for.
        EXPECT_EQ(world.host->prewarms.at(0).startPage, c.asked ? 0 : std::max(c.page, 0)) << c.what;
    }
}

}  // namespace
}  // namespace quillar::test
