// The reader's PDF view: the fit scale kept through resizes, selection reports, enabled actions, the selection
// menu's four orders, and the copy actions with what they leave behind (clipboard, status, hint, usage signal).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cmath>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/foundation/interface/models/QuillarText.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/reader/models/ReaderStatusRelay.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/settings/DeviceRole.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"
#include "tests/support/RecordingTelemetry.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using Action = SoftDarkAwarePDFView::Action;

// A selection of page text made by hand (the page layer does not choose which characters a PDF holds).
platform::PDFSelection handMadeSelection(std::u16string text) {
    auto pageText = std::make_shared<platform::PDFPageText>();
    pageText->characters = std::move(text);
    pageText->characterBounds.assign(pageText->characters.size(), Rect(72, 600, 6, 12));
    const std::size_t length = pageText->characters.size();
    return platform::PDFSelection(0, pageText, {platform::PDFTextRange{0, length}});
}

class SoftDarkAwarePDFViewTests : public ::testing::Test {
protected:
    SoftDarkAwarePDFViewTests() { HintCenter::shared().resetForTesting(); }
    ~SoftDarkAwarePDFViewTests() override {
        HintCenter::shared().resetForTesting();
        CitationCopier::install(nullptr);
    }

    // A view of three text pages in an 800 × 600 window.
    PDFPaneWindow& shown(int width = 800, int height = 600) {
        window_ = std::make_unique<PDFPaneWindow>(std::make_unique<SoftDarkAwarePDFView>(),
                                                  PDFPaneTestDocuments::textPages(3), width, height);
        return *window_;
    }
    SoftDarkAwarePDFView& view() { return static_cast<SoftDarkAwarePDFView&>(*window_->pane); }
    void resize(int width, int height) {
        window_->window->resize(width, height);
        window_->pane->setSize(QSizeF(width, height));
    }
    // "alpha bravo" on the first page.
    void selectWords() {
        const auto page = view().document()->page(0);
        const auto at = page.text().characters.find(u"alpha bravo");
        ASSERT_NE(at, std::u16string::npos);
        view().setCurrentSelection(page.selection(platform::PDFTextRange{at, 11}));
        ASSERT_TRUE(view().hasSelection());
    }
    // Every reader callback set, answering true and counting its calls by name.
    void setAllCallbacks(std::map<std::string, int>& calls) {
        auto& v = view();
        const auto yes = [] { return true; };
        const auto count = [&calls](std::string name) { return [&calls, name] { ++calls[name]; }; };
        v.canSendSelectionToTheme = yes;
        v.onSendSelectionToTheme = count("theme");
        v.canTranslateFromSelection = yes;
        v.onTranslateFromSelection = count("fromHere");
        v.canRetranslateSelection = yes;
        v.onRetranslateSelection = count("retranslate");
        v.canAddSelectionToTranslationDictionary = yes;
        v.onAddSelectionToTranslationDictionary = count("dictionary");
        v.canTranslateSelection = yes;
        v.onTranslateSelection = count("translateSelection");
    }

    PreferenceSandbox sandbox_;
    InstalledRecordingTelemetry telemetry_;
    std::unique_ptr<PDFPaneWindow> window_;
};

constexpr Action readerActions[] = {Action::sendSelectionToTheme, Action::translateFromSelection,
                                    Action::retranslateSelection, Action::addSelectionToTranslationDictionary,
                                    Action::translateSelection};

// Fit scale ---------------------------------------------------------------------------------------------------------

TEST_F(SoftDarkAwarePDFViewTests, FirstLayoutPinsTheMinimumToFitWithoutADeferredRefit) {
    shown();
    auto& v = view();
    EXPECT_EQ(v.objectName(), QStringLiteral("reader.pdf"));
    const double fit = v.scaleFactorForSizeToFit();
    ASSERT_GT(fit, 0);
    EXPECT_EQ(v.lastLayoutSize(), QSizeF(800, 600));
    EXPECT_DOUBLE_EQ(v.lastFitScale(), fit);
    EXPECT_NEAR(v.minScaleFactor(), fit, 0.001);
    EXPECT_GE(v.scaleFactor(), fit - 0.001);
    EXPECT_EQ(sandbox_.queue().runPending(), 0);
}

TEST_F(SoftDarkAwarePDFViewTests, AViewAtFitFollowsAResizeOnceTheQueueRuns) {
    shown();
    auto& v = view();
    v.setAutoScales(false);  // so that only the view's own re-fit can move the scale
    const double oldFit = v.scaleFactorForSizeToFit();
    v.setScaleFactor(oldFit);
    resize(500, 600);
    const double newFit = v.scaleFactorForSizeToFit();
    ASSERT_LT(newFit, oldFit - 0.01);
    EXPECT_NEAR(v.minScaleFactor(), newFit, 0.001);  // pinned at once
    EXPECT_NEAR(v.scaleFactor(), oldFit, 0.001);     // the re-fit waits for the queue
    EXPECT_EQ(sandbox_.queue().runPending(), 1);
    EXPECT_NEAR(v.scaleFactor(), newFit, 0.001);
    EXPECT_EQ(v.lastLayoutSize(), QSizeF(500, 600));
    EXPECT_DOUBLE_EQ(v.lastFitScale(), newFit);
}

TEST_F(SoftDarkAwarePDFViewTests, AUserZoomSurvivesAResizeWhileTheMinimumFollowsTheFit) {
    shown();
    auto& v = view();
    const double zoom = 2 * v.scaleFactorForSizeToFit();
    v.setScaleFactor(zoom);
    for (int width : {500, 1000}) {
        resize(width, 600);
        sandbox_.queue().runPending();
        EXPECT_NEAR(v.scaleFactor(), zoom, 0.001) << width;
        EXPECT_NEAR(v.minScaleFactor(), v.scaleFactorForSizeToFit(), 0.001) << width;
    }
}

TEST_F(SoftDarkAwarePDFViewTests, AutoScalingStaysOnWhileTheMinimumIsPinned) {
    shown();
    auto& v = view();
    v.setAutoScales(true);
    resize(600, 500);
    sandbox_.queue().runPending();
    EXPECT_TRUE(v.autoScales());
    EXPECT_NEAR(v.scaleFactor(), v.scaleFactorForSizeToFit(), 0.001);
    EXPECT_NEAR(v.minScaleFactor(), v.scaleFactorForSizeToFit(), 0.001);
}

TEST_F(SoftDarkAwarePDFViewTests, ALayoutWithoutADocumentKeepsTheStoredSizeAndFit) {
    auto v = std::make_unique<SoftDarkAwarePDFView>();
    auto window = hostInWindow(*v, 640, 480);
    v->setSize(QSizeF(700, 500));
    EXPECT_EQ(v->lastLayoutSize(), QSizeF());
    EXPECT_EQ(v->lastFitScale(), 0);
    EXPECT_EQ(sandbox_.queue().runPending(), 0);
    v.reset();  // before its window
}

TEST_F(SoftDarkAwarePDFViewTests, AViewGoneBeforeItsRefitRunsIsLeftAlone) {
    shown();
    view().setAutoScales(false);
    resize(500, 600);
    window_.reset();
    EXPECT_EQ(sandbox_.queue().runPending(), 1);  // ran, found no view
}

// Selection and enabled actions -------------------------------------------------------------------------------------

TEST_F(SoftDarkAwarePDFViewTests, EverySelectionAssignmentIsReportedNoneIncluded) {
    shown();
    std::vector<std::optional<std::u16string>> reported;
    view().onSelectionChange = [&](const std::optional<platform::PDFSelection>& selection) {
        reported.push_back(selection ? std::optional(selection->string()) : std::nullopt);
    };
    selectWords();
    view().setCurrentSelection(std::nullopt);
    view().setCurrentSelection(platform::PDFSelection());  // empty counts as none
    const std::vector<std::optional<std::u16string>> expected{u"alpha bravo", std::nullopt, std::nullopt};
    EXPECT_EQ(reported, expected);
}

TEST_F(SoftDarkAwarePDFViewTests, WithEveryCallbackUnsetTheReaderActionsAreOffAndDoNothing) {
    shown();
    selectWords();
    for (Action action : readerActions) {
        EXPECT_FALSE(view().canPerformAction(action));
        view().perform(action, true);
    }
    EXPECT_TRUE(view().canPerformAction(Action::copy));
    EXPECT_TRUE(view().canPerformAction(Action::copyWithPage));
    // Nothing but the Edit group: no inserter is set and the theme entry needs its callback.
    EXPECT_EQ(view().buildMenu(true).identifiers(),
              std::vector<std::string>{PDFPaneMenu::standardEditIdentifier});
}

TEST_F(SoftDarkAwarePDFViewTests, ABlankSelectionTurnsOffOnlyTheActionsThatNeedText) {
    shown();
    std::map<std::string, int> calls;
    setAllCallbacks(calls);
    struct Case {
        std::u16string text;
        bool blank;
    };
    const Case cases[] = {
        {u" \n\t \u00A0\u2029 ", true},
        {u"\n\n", true},
        {u"  x ", false},
    };
    for (const auto& c : cases) {
        view().setCurrentSelection(handMadeSelection(c.text));
        const bool text = !c.blank;
        EXPECT_EQ(view().hasNonBlankSelection(), text);
        EXPECT_EQ(view().canPerformAction(Action::sendSelectionToTheme), text);
        EXPECT_EQ(view().canPerformAction(Action::translateFromSelection), text);
        EXPECT_EQ(view().canPerformAction(Action::retranslateSelection), text);
        EXPECT_EQ(view().canPerformAction(Action::copyWithPage), text);
        EXPECT_TRUE(view().canPerformAction(Action::addSelectionToTranslationDictionary));
        EXPECT_TRUE(view().canPerformAction(Action::translateSelection));
        EXPECT_EQ(view().buildMenu(true).find(SoftDarkAwarePDFView::themeSendIdentifier) != nullptr, text);
    }
}

TEST_F(SoftDarkAwarePDFViewTests, EachReaderActionCallsItsOwnCallbackOnce) {
    shown();
    selectWords();
    std::map<std::string, int> calls;
    setAllCallbacks(calls);
    for (Action action : readerActions) {
        EXPECT_TRUE(view().canPerformAction(action));
        view().perform(action, false);
    }
    const std::map<std::string, int> expected{
        {"theme", 1}, {"fromHere", 1}, {"retranslate", 1}, {"dictionary", 1}, {"translateSelection", 1}};
    EXPECT_EQ(calls, expected);
    view().canSendSelectionToTheme = [] { return false; };
    EXPECT_FALSE(view().canPerformAction(Action::sendSelectionToTheme));
}

// Menu --------------------------------------------------------------------------------------------------------------

TEST_F(SoftDarkAwarePDFViewTests, TheMenuFollowsTheFourOrders) {
    shown();
    selectWords();
    std::map<std::string, int> unused;
    setAllCallbacks(unused);
    std::vector<std::string> log;
    // Each recording inserter puts an inline group named after it next to Edit, where it was asked to.
    const auto placed = [&log](std::string name) {
        return [&log, name](PDFPaneMenu& menu, bool before) {
            log.push_back(name + (before ? " B" : " A"));
            auto entry = PDFPaneMenuEntry::inlineMenu(name, {PDFPaneMenuEntry::command(name, "", [] {})});
            if (before) menu.insertSiblingBefore(PDFPaneMenu::standardEditIdentifier, std::move(entry));
            else menu.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, std::move(entry));
        };
    };
    const auto after = [&](std::string name) {
        return [f = placed(name)](PDFPaneMenu& menu) { f(menu, false); };
    };
    view().insertTranslateFromHereMenu = placed("from-here");
    view().insertCopyWithMenu = placed("copy");
    view().insertRetranslateMenu = after("retranslate");
    view().insertAddToDictionaryMenu = after("dictionary");
    view().insertTranslateSelectionMenu = after("translate-selection");

    const std::string theme = SoftDarkAwarePDFView::themeSendIdentifier;
    const std::string edit = PDFPaneMenu::standardEditIdentifier;
    struct Case {
        bool desktop;
        std::optional<bool> leads;  // none: the callback is unset
        std::vector<std::string> calls;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases{
        {true, true,
         {"from-here B", "copy B", "retranslate A", "dictionary A", "translate-selection A"},
         {"from-here", "copy", theme, edit, "translate-selection", "dictionary", "retranslate"}},
        {true, false,
         {"copy B", "retranslate A", "from-here A", "dictionary A", "translate-selection A"},
         {"copy", theme, edit, "translate-selection", "dictionary", "from-here", "retranslate"}},
        {false, true,
         {"retranslate A", "dictionary A", "translate-selection A", "copy A", "from-here B"},
         {"from-here", edit, "copy", theme, "translate-selection", "dictionary", "retranslate"}},
        {false, std::nullopt,
         {"retranslate A", "from-here A", "dictionary A", "translate-selection A", "copy A"},
         {edit, "copy", theme, "translate-selection", "dictionary", "from-here", "retranslate"}},
    };
    for (const auto& c : cases) {
        log.clear();
        if (c.leads) view().translateFromHereLeads = [leads = *c.leads] { return leads; };
        else view().translateFromHereLeads = nullptr;
        const PDFPaneMenu menu = view().buildMenu(c.desktop);
        EXPECT_EQ(log, c.calls) << c.desktop;
        EXPECT_EQ(menu.identifiers(), c.order) << c.desktop;
    }
}

TEST_F(SoftDarkAwarePDFViewTests, TheThemeEntrySendsTheSelectionAndTheEditGroupCopies) {
    shown();
    selectWords();
    int sent = 0;
    view().canSendSelectionToTheme = [] { return true; };
    view().onSendSelectionToTheme = [&] { ++sent; };
    const PDFPaneMenu menu = view().buildMenu(true);
    const PDFPaneMenuEntry* group = menu.find(SoftDarkAwarePDFView::themeSendIdentifier);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->inlineGroup);
    EXPECT_TRUE(group->titleKey.empty());
    ASSERT_EQ(group->children.size(), 1u);
    EXPECT_EQ(group->children[0].titleKey, "themes.send");
    EXPECT_EQ(group->children[0].symbol, "lightbulb");
    group->children[0].action();
    EXPECT_EQ(sent, 1);

    QGuiApplication::clipboard()->clear();
    const PDFPaneMenuEntry* edit = menu.find(PDFPaneMenu::standardEditIdentifier);
    ASSERT_TRUE(edit && edit->children.size() == 1);
    EXPECT_TRUE(edit->children[0].enabled);
    edit->children[0].action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alpha bravo"));
}

TEST_F(SoftDarkAwarePDFViewTests, ASecondaryClickOnTheSelectionOpensItsMenuUntilAPointerMenuIsAttached) {
    auto& w = shown();
    selectWords();
    int sent = 0;
    view().canSendSelectionToTheme = [] { return true; };
    view().onSendSelectionToTheme = [&] { ++sent; };
    const Rect bounds = view().currentSelection()->bounds(0);
    const QPointF onSelection = w.at(Point(bounds.midX(), bounds.midY()), 0);
    w.click(onSelection, Qt::RightButton);
    ASSERT_TRUE(view().selectionMenuOpen());
    EXPECT_LT((view().mapToScene(view().selectionMenuPoint()) - onSelection).manhattanLength(), 1);
    const QVariantList rows = view().selectionMenuRows();
    QVariantList themePath;
    QStringList titles;
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        titles << map.value("title").toString();
        if (map.value("title") == QuillarText::localized("themes.send")) themePath = map.value("path").toList();
    }
    EXPECT_TRUE(titles.contains(QuillarText::localized("reader.menu.copy"))) << titles.join(',').toStdString();
    ASSERT_FALSE(themePath.isEmpty());
    view().triggerSelectionMenuRow(themePath);
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(view().selectionMenuOpen());

    // Away from the selection the click selects the word under it, as the pane does, and the menu stays shut.
    w.click(w.at(Point(PDFPaneTestDocuments::leftMargin + 2, PDFPaneTestDocuments::firstLineBaseline - 16), 0),
            Qt::RightButton);
    EXPECT_FALSE(view().selectionMenuOpen());
    EXPECT_NE(view().selectedText(), QStringLiteral("alpha bravo"));
    // A menu open over a selection closes when the selection changes.
    ASSERT_TRUE(view().showSelectionMenu(QPointF(10, 10)));
    view().clearSelection();
    EXPECT_FALSE(view().selectionMenuOpen());

    selectWords();
    view().setContextMenuAttached(true);
    SignalCounter requested(&view(), &PDFPaneItem::contextMenuRequested);
    w.click(onSelection, Qt::RightButton);
    EXPECT_FALSE(view().selectionMenuOpen());
    EXPECT_EQ(requested.count(), 1);
}

TEST_F(SoftDarkAwarePDFViewTests, TheOpenMenuIsShownAsRowsWithSeparatorsBetweenGroupsAndSubmenusIndented) {
    shown();
    selectWords();
    int ran = 0;
    view().insertCopyWithMenu = [&](PDFPaneMenu& menu, bool before) {
        auto off = PDFPaneMenuEntry::command("off", "", [&] { ++ran; }, "off.id");
        off.enabled = false;
        auto inner = PDFPaneMenuEntry::command("inner", "globe", [&] { ++ran; }, "inner.id");
        inner.on = true;
        auto sub = PDFPaneMenuEntry::submenu("sub", "", "sub.id", {std::move(inner)});
        auto group = PDFPaneMenuEntry::inlineMenu("copy.group", {std::move(off), std::move(sub)});
        if (before) menu.insertSiblingBefore(PDFPaneMenu::standardEditIdentifier, std::move(group));
        else menu.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, std::move(group));
    };
    ASSERT_TRUE(view().showSelectionMenu(QPointF(40, 50)));
    QStringList shape;
    QVariantList offPath, innerPath;
    for (const QVariant& row : view().selectionMenuRows()) {
        const QVariantMap map = row.toMap();
        const QString kind = map.value("kind").toString();
        QString described = kind;
        if (kind != "separator") {
            described += ":" + map.value("title").toString() + ":" + map.value("depth").toString();
            if (!map.value("enabled").toBool()) described += ":off";
            if (map.value("on").toBool()) described += ":on";
        }
        shape << described;
        if (map.value("identifier") == "off.id") offPath = map.value("path").toList();
        if (map.value("identifier") == "inner.id") innerPath = map.value("path").toList();
    }
    const QString copy = QuillarText::localized("reader.menu.copy");
    const bool desktop = DeviceRole::usesDesktopLayout();
    const QStringList group{"command:off:0:off", "header:sub:0", "command:inner:1:on"};
    const QStringList expected = desktop ? group + QStringList{"separator", "command:" + copy + ":0"}
                                         : QStringList{"command:" + copy + ":0", "separator"} + group;
    EXPECT_EQ(shape, expected) << shape.join(" | ").toStdString();

    view().triggerSelectionMenuRow(offPath);  // disabled: nothing runs, the menu stays
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(view().selectionMenuOpen());
    view().triggerSelectionMenuRow(innerPath);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(view().selectionMenuOpen());
    view().clearSelection();
    EXPECT_FALSE(view().showSelectionMenu(QPointF(40, 50)));  // no selection, no menu
}

// Copy --------------------------------------------------------------------------------------------------------------

TEST_F(SoftDarkAwarePDFViewTests, CopyWithPageWithoutTextTouchesNothing) {
    shown();
    selectWords();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    const auto token = ReaderStatusRelay::shared().token();
    for (bool hooked : {false, true}) {
        if (hooked) view().selectionTextWithPage = [] { return std::optional<std::string>(); };
        view().perform(Action::copyWithPage, true);
        SoftDarkAwarePDFView::copyTextWithPage(view(), "menu");
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(ReaderStatusRelay::shared().token(), token);
    EXPECT_FALSE(HintCenter::shared().isSeen(SoftDarkAwarePDFView::copyWithPageHint));
    EXPECT_TRUE(telemetry_.analytics->events().empty());
}

TEST_F(SoftDarkAwarePDFViewTests, CopyWithPageCopiesPostsTheStatusUsesTheHintAndReportsTheRoute) {
    shown();
    selectWords();
    view().selectionTextWithPage = [] { return std::optional<std::string>("“alpha bravo” (p. 1)"); };
    for (bool withSender : {true, false}) {
        const auto token = ReaderStatusRelay::shared().token();
        view().perform(Action::copyWithPage, withSender);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("“alpha bravo” (p. 1)"));
        EXPECT_EQ(ReaderStatusRelay::shared().token(), token + 1);
        const ReaderStatusRelay::Message expected{QuillarText::localized("reader.status.copied_with_page"), token + 1};
        EXPECT_EQ(ReaderStatusRelay::shared().latest(), expected);
    }
    EXPECT_TRUE(HintCenter::shared().isSeen(SoftDarkAwarePDFView::copyWithPageHint));
    const std::vector<AnalyticsParameters> expected{
        {{"feature", "copy_with_page"}, {"via", "menu"}, {"surface", "pdf"}},
        {{"feature", "copy_with_page"}, {"via", "context_menu"}, {"surface", "pdf"}},
    };
    EXPECT_EQ(telemetry_.analytics->events("Feature.used"), expected);
}

TEST_F(SoftDarkAwarePDFViewTests, CopySchedulesTheCopyWithPageHintOnlyForText) {
    shown();
    view().setCurrentSelection(handMadeSelection(u" \n "));
    view().copy();
    sandbox_.queue().advance(std::chrono::seconds(2));
    EXPECT_FALSE(HintCenter::shared().isShowingHint());

    selectWords();
    view().copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alpha bravo"));
    sandbox_.queue().advance(std::chrono::milliseconds(900));
    EXPECT_FALSE(HintCenter::shared().isShowingHint());
    sandbox_.queue().advance(std::chrono::milliseconds(100));
    EXPECT_EQ(HintCenter::shared().active(), std::optional<std::string>("hint.copy_with_page"));
    EXPECT_FALSE(HintCenter::shared().hintText().isEmpty());
}

class RecordingCitationCopier : public CitationCopier {
public:
    bool isAvailable() const override { return true; }
    void copyWithCitation(const QuotedPassage& passage, const std::string& via, const std::string& surface) override {
        calls.push_back({passage, via, surface});
    }
    struct Call {
        QuotedPassage passage;
        std::string via;
        std::string surface;
    };
    std::vector<Call> calls;
};

TEST_F(SoftDarkAwarePDFViewTests, CopyWithCitationWaitsForTheCitationCopierAndHandsItThePassage) {
    shown();
    selectWords();
    const QuotedPassage passage{"alpha bravo", {0}, {"1"}, "file-1", std::nullopt};
    view().quotedPassageForSelection = [&] { return std::optional(passage); };
    EXPECT_FALSE(view().canPerformAction(Action::copyWithCitation));  // no copier installed
    view().perform(Action::copyWithCitation, true);                   // and nothing breaks

    auto copier = std::make_shared<RecordingCitationCopier>();
    CitationCopier::install(copier);
    EXPECT_TRUE(view().canPerformAction(Action::copyWithCitation));
    view().perform(Action::copyWithCitation, true);
    view().perform(Action::copyWithCitation, false);
    ASSERT_EQ(copier->calls.size(), 2u);
    EXPECT_EQ(copier->calls[0].passage, passage);
    EXPECT_EQ(copier->calls[0].via, "menu");
    EXPECT_EQ(copier->calls[1].via, "context_menu");
    EXPECT_EQ(copier->calls[1].surface, "pdf");

    view().quotedPassageForSelection = [] { return std::optional<QuotedPassage>(); };
    view().perform(Action::copyWithCitation, true);
    view().setCurrentSelection(handMadeSelection(u"  "));
    EXPECT_FALSE(view().canPerformAction(Action::copyWithCitation));
    EXPECT_EQ(copier->calls.size(), 2u);
}

}  // namespace
}  // namespace quillar::test
