// The observable models behind the shared interface pieces, tested without a window.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QIcon>
#include <QGuiApplication>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/interface/models/ActivityShareSheetModel.h"
#include "Quillar/foundation/interface/models/DesktopOpener.h"
#include "Quillar/foundation/interface/models/FindTintPalette.h"
#include "Quillar/foundation/interface/models/FormSheetCover.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/interface/models/IconTip.h"
#include "Quillar/foundation/interface/models/LayoutScaleTracker.h"
#include "Quillar/foundation/interface/models/ModalCardModel.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/foundation/interface/models/WebLinkOpener.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/settings/models/KeyBindings.h"
#include "tests/support/SignalCounter.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using test::IsolatedAppFolders;
using test::SignalCounter;
using test::TemporaryFolder;

TEST(LayoutScaleTracker, FirstSizeAlwaysPublishesAndTinyChangesDoNot) {
    LayoutScaleTracker tracker;
    SignalCounter published(&tracker, &LayoutScaleTracker::scaleChanged);
    tracker.setSize({1000, 900});
    EXPECT_DOUBLE_EQ(tracker.scale(), 900.0 / 820.0);
    EXPECT_EQ(published.count(), 1);
    tracker.setSize({1000, 900 + 0.0005 * 820});  // moves the scale by 0.0005
    EXPECT_DOUBLE_EQ(tracker.scale(), 900.0 / 820.0);
    EXPECT_EQ(published.count(), 1);
    tracker.setSize({1000, 902});
    EXPECT_DOUBLE_EQ(tracker.scale(), 902.0 / 820.0);
    EXPECT_EQ(published.count(), 2);
}

TEST(ModalCardModel, BackdropTapIsIgnoredWhileBlocked) {
    ModalCardModel card;
    SignalCounter taps(&card, &ModalCardModel::backdropTapped);
    card.setInteractionBlocked(true);
    card.tapBackdrop();
    EXPECT_EQ(taps.count(), 0);
    card.setInteractionBlocked(false);
    card.tapBackdrop();
    EXPECT_EQ(taps.count(), 1);

    card.setContainerWidth(1600);
    card.setContainerHeight(1200);
    EXPECT_EQ(card.cardWidth(), 1196);
    EXPECT_EQ(card.cardHeight(), 878);
}

TEST(ModalCardModel, BackdropFollowsTheAppearanceChoice) {
    IsolatedAppFolders folders;
    AppAppearanceStore& store = AppAppearanceStore::shared();
    ModalCardModel card;
    SignalCounter darkness(&card, &ModalCardModel::darkChanged);

    store.setSystemDark(true);
    store.setPreference(AppAppearancePreference::system);
    EXPECT_DOUBLE_EQ(card.backdropOpacity(), 0.45);
    store.setPreference(AppAppearancePreference::light);  // light even in a dark desktop
    EXPECT_DOUBLE_EQ(card.backdropOpacity(), 0.28);
    EXPECT_EQ(platform::Defaults::standard().stringForKey(appAppearanceKey), "light");
    store.setSystemDark(false);
    store.setPreference(AppAppearancePreference::dark);
    EXPECT_DOUBLE_EQ(card.backdropOpacity(), 0.45);
    EXPECT_GE(darkness.count(), 2);
    store.setPreference(AppAppearancePreference::system);
}

TEST(FormSheetCover, FlagFormShowsWhilePresentedAndReportsDismissal) {
    FormSheetCover cover;
    SignalCounter dismissed(&cover, &FormSheetCover::dismissed);
    cover.setShown(true);
    EXPECT_TRUE(cover.isShown());
    cover.dismiss();
    EXPECT_FALSE(cover.presented());
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(FormSheetCover, ItemFormShowsWhileAnItemIsSetAndIgnoresWritingTrue) {
    FormSheetCover cover;
    cover.setItemForm(true);
    SignalCounter dismissed(&cover, &FormSheetCover::dismissed);
    cover.setShown(true);
    EXPECT_FALSE(cover.isShown());
    cover.setItem(QStringLiteral("paper-1"));
    EXPECT_TRUE(cover.isShown());
    cover.setShown(true);
    EXPECT_EQ(cover.item().toString(), "paper-1");
    cover.setShown(false);
    EXPECT_FALSE(cover.item().isValid());
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(IconTip, NamesTheControlAndFollowsItsBinding) {
    KeyBindings& bindings = KeyBindings::shared();
    bindings.setDefaults({{"paper.highlight", {KeyChord{"H", true}}}});
    bindings.setMap({});
    IconTip tip;
    tip.setTitle("Highlight");
    EXPECT_EQ(tip.text(), "Highlight");
    tip.setAction("paper.highlight");
    EXPECT_EQ(tip.text(), "Highlight (⌘H)");

    SignalCounter changed(&tip, &IconTip::textChanged);
    bindings.setMap({{"paper.highlight", {KeyChord{"J", true, true, true, true}, KeyChord{"K"}}}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tip.text(), "Highlight (⌃⌥⇧⌘J)");
    bindings.setMap({{"paper.highlight", {}}});  // the user took the binding away
    EXPECT_EQ(tip.text(), "Highlight");
    tip.setAction("paper.unbound");
    EXPECT_EQ(tip.text(), "Highlight");
    bindings.setMap({});
    bindings.setDefaults({});
}

struct RecordingOpener {
    QList<QUrl> opened;
    RecordingOpener() {
        setDesktopOpenerForTesting([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    ~RecordingOpener() { setDesktopOpenerForTesting({}); }
};

TEST(WebLinkOpener, HandsOnlyWebAndMailLinksToTheDesktop) {
    IsolatedAppFolders folders;  // refusals go to the diagnostics log
    RecordingOpener opener;
    EXPECT_TRUE(WebLinkOpener::openWebLink(QUrl("https://quillar.app/help")));
    EXPECT_TRUE(WebLinkOpener::openWebLink(QUrl("mailto:help@quillar.app")));
    EXPECT_FALSE(WebLinkOpener::openWebLink(QUrl("file:///usr/bin/xterm")));
    EXPECT_FALSE(WebLinkOpener::openWebLink(QUrl("quillar-zozudu://open?doc=1")));
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[0].host(), "quillar.app");  // the desktop's browser, also for the product's own site
    EXPECT_TRUE(WebLinkOpener::shared().unopenedAddress().isEmpty()) << "a refused link is not offered for copying";
}

TEST(WebLinkOpener, AWebLinkNoBrowserTookIsKeptToCopyUntilTheNoticeCloses) {
    IsolatedAppFolders folders;
    auto& opener = WebLinkOpener::shared();
    setDesktopOpenerForTesting([](const QUrl&) { return false; });  // no browser
    SignalCounter changed(&opener, &WebLinkOpener::unopenedAddressChanged);
    EXPECT_FALSE(WebLinkOpener::openWebLink(QUrl("https://www.zozudu.org/user/register?from=quillar")));
    EXPECT_EQ(opener.unopenedAddress(), "https://www.zozudu.org/user/register?from=quillar");
    opener.copyUnopenedAddress();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), opener.unopenedAddress());
    EXPECT_FALSE(WebLinkOpener::openWebLink(QUrl("file:///etc/passwd")));
    EXPECT_EQ(opener.unopenedAddress(), "https://www.zozudu.org/user/register?from=quillar");
    opener.dismissUnopened();
    EXPECT_TRUE(opener.unopenedAddress().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    setDesktopOpenerForTesting({});
}

TEST(SymbolIcons, EveryRowDrawsAnIconOfTheFallbackThemeAndNoSymbolAsksForNone) {
    IsolatedAppFolders folders;  // misses go to the diagnostics log
    SymbolIcons::useFallbackTheme(false);
    for (const auto& row : SymbolIcons::rows())
        EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromUtf8(row.iconName.data(), row.iconName.size())))
            << row.symbol << " → " << row.iconName;
    const auto linesBefore = DiagnosticsLog::recentLines().size();
    EXPECT_EQ(SymbolIcons::iconName(""), std::nullopt);
    EXPECT_EQ(SymbolIcons::shared().name(""), QString());
    EXPECT_EQ(DiagnosticsLog::recentLines().size(), linesBefore) << "a control without a symbol is no missing icon";
}

TEST(FindTintPalette, FollowsTheChoiceAndTheAppearanceInPlace) {
    IsolatedAppFolders folders;
    FindTintPalette palette;
    EXPECT_EQ(palette.strongColor(), QColor(235, 66, 58));
    palette.setDark(true);
    EXPECT_EQ(palette.strongColor(), QColor(255, 122, 112));
    EXPECT_NEAR(palette.fillColor().alphaF(), 0.46, 0.005);

    SignalCounter changed(&palette, &FindTintPalette::colorsChanged);
    platform::Defaults::standard().setString(findTintColorKey, "green");
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(palette.tint(), "green");
    EXPECT_EQ(palette.strongColor(), QColor(110, 232, 152));
}

TEST(ActivityShareSheetModel, SavesCopiesWithoutReplacingAndOpensThroughTheDesktop) {
    TemporaryFolder folder;
    const QDir root(QString::fromStdString(folder.path().string()));
    root.mkdir("out");
    QFile source(root.filePath("paper.pdf"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("%PDF-1.4\n");
    source.close();

    ActivityShareSheetModel share;
    share.setItems({QUrl::fromLocalFile(root.filePath("paper.pdf"))});
    share.setWindowSize({1400, 900});
    EXPECT_EQ(share.preferredWidth(), 1076);
    EXPECT_EQ(share.preferredHeight(), 790);

    const QUrl out = QUrl::fromLocalFile(root.filePath("out"));
    EXPECT_TRUE(share.saveCopies(out));
    EXPECT_TRUE(QFile::exists(root.filePath("out/paper.pdf")));
    EXPECT_FALSE(share.saveCopies(out));  // already there: left alone
    EXPECT_FALSE(share.status().isEmpty());
    EXPECT_FALSE(share.saveCopies(QUrl::fromLocalFile(root.filePath("missing"))));

    RecordingOpener opener;
    EXPECT_TRUE(share.openWithDefaultApplication());
    EXPECT_TRUE(share.showInFileManager());
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[1], QUrl::fromLocalFile(root.absolutePath()));

    SignalCounter completed(&share, &ActivityShareSheetModel::completed);
    share.finish();
    EXPECT_EQ(completed.count(), 1);
}

}  // namespace
}  // namespace quillar
