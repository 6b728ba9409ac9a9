#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/papers/PaperFilenameTemplate.h"
#include "Quillar/reading/ReadingTextScale.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"

using namespace quillar;
using platform::PropertyValue;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    platform::Defaults& defaults() { return sandbox.defaults(); }
    quillar::test::PreferenceSandbox sandbox;
};

}  // namespace

TEST_F(PreferencesTest, ToolListsSkipEmptyAndUnknownPiecesAndStoreTheDisabledSetSorted) {
    EXPECT_TRUE(Preferences::readerToolbarOrder().empty());
    defaults().setString("lexomir.readerToolbarOrder", "find,,bogus,sync,find,Sync");
    EXPECT_EQ(Preferences::readerToolbarOrder(),
              (std::vector{ReaderToolbarTool::find, ReaderToolbarTool::sync, ReaderToolbarTool::find}));

    Preferences::setReaderToolbarDisabled({ReaderToolbarTool::sync, ReaderToolbarTool::find, ReaderToolbarTool::image});
    EXPECT_EQ(defaults().stringForKey("lexomir.readerToolbarDisabled"), "find,image,sync");
    EXPECT_EQ(Preferences::readerToolbarDisabled().size(), 3u);

    Preferences::setReaderToolbarOrder({ReaderToolbarTool::sync, ReaderToolbarTool::highlightPen});
    EXPECT_EQ(defaults().stringForKey("lexomir.readerToolbarOrder"), "sync,highlightPen");
    // A layout key reaches the cloud under this device role's copy.
    EXPECT_EQ(sandbox.cloud().object("lexomir.readerToolbarOrder.desktop"), PropertyValue("sync,highlightPen"));
}

TEST_F(PreferencesTest, EnumerationsFallBackWhenUnsetOrUnrecognised) {
    EXPECT_EQ(Preferences::defaultReaderLayout(), DefaultReaderLayoutMode::dual);
    defaults().setString("lexomir.defaultReaderLayout", "Single");
    EXPECT_EQ(Preferences::defaultReaderLayout(), DefaultReaderLayoutMode::dual);
    defaults().setString("lexomir.defaultReaderLayout", "single");
    EXPECT_EQ(Preferences::defaultReaderLayout(), DefaultReaderLayoutMode::single);

    EXPECT_EQ(Preferences::shelfCardActivation(), ShelfCardActivationMode::activePane);
    EXPECT_EQ(Preferences::defaultOpenMode(), DefaultOpenMode::pdf);
    EXPECT_EQ(Preferences::readerSidebarTab(), ReaderSidebarTab::outline);
    EXPECT_EQ(Preferences::inkPenColor(), QuillarPenColor::red);
    EXPECT_EQ(Preferences::inkPenWidth(), QuillarPenWidth::medium);
    EXPECT_EQ(Preferences::inkPenKind(), QuillarPenKind::pen);
    EXPECT_EQ(Preferences::watchFolderMode(), WatchFolderMode::importOnly);
    defaults().setString("lexomir.findTintColor", "purple");
    EXPECT_EQ(Preferences::findTintColor(), FindTintColor::red);
    defaults().setInteger("lexomir.inkPenWidth", 2);  // not a text
    EXPECT_EQ(Preferences::inkPenWidth(), QuillarPenWidth::medium);

    defaults().setString("quillar.reading.typeface", "serif");
    defaults().setString("quillar.reading.lineSpacing", "loose");
    EXPECT_EQ(Preferences::readingTypography(),
              (ReadingTypeface{ReadingTypeface::Family::serif, ReadingTypeface::LineSpacing::standard}));

    Preferences::setInkPenKind(QuillarPenKind::fountainPen);
    EXPECT_EQ(Preferences::inkPenKind(), QuillarPenKind::fountainPen);
    EXPECT_EQ(sandbox.cloud().object("lexomir.inkPenKind"), PropertyValue("fountainPen"));
    Preferences::setFindTintColor(FindTintColor::pink);
    EXPECT_EQ(Preferences::findTintColor(), FindTintColor::pink);
    EXPECT_FALSE(sandbox.cloud().object("lexomir.findTintColor"));
}

TEST_F(PreferencesTest, ChangingTheDefaultOpenModeForgetsLastOpenModes) {
    Preferences::setLastOpenMode(DefaultOpenMode::reading, "A1");
    Preferences::setLastOpenMode(DefaultOpenMode::pdf, "B2");
    Preferences::setLastOpenMode(DefaultOpenMode::reading, "");
    EXPECT_FALSE(defaults().contains("lexomir.lastOpenMode."));
    defaults().setString("lexomir.lastOpenMode.C3", "Reading");
    EXPECT_EQ(Preferences::lastOpenMode("A1"), DefaultOpenMode::reading);
    EXPECT_EQ(Preferences::lastOpenMode("C3"), std::nullopt);

    Preferences::setDefaultOpenMode(DefaultOpenMode::pdf);  // unchanged: nothing removed
    EXPECT_EQ(Preferences::lastOpenMode("B2"), DefaultOpenMode::pdf);
    Preferences::setDefaultOpenMode(DefaultOpenMode::reading);
    EXPECT_EQ(Preferences::lastOpenMode("A1"), std::nullopt);
    EXPECT_EQ(Preferences::lastOpenMode("B2"), std::nullopt);
    EXPECT_FALSE(defaults().contains("lexomir.lastOpenMode.C3"));
    EXPECT_EQ(Preferences::defaultOpenMode(), DefaultOpenMode::reading);
}

TEST_F(PreferencesTest, ReadRulesForBooleans) {
    // present-converts: a stored number or text counts by the store's conversion.
    EXPECT_TRUE(Preferences::handwritingSearchEnabled());
    defaults().setInteger("lexomir.handwritingSearchEnabled", 0);
    EXPECT_FALSE(Preferences::handwritingSearchEnabled());
    defaults().setString("quillar.readingTranslation.feature", "no");
    EXPECT_FALSE(Preferences::readingTranslationFeatureEnabled());

    // boolean-only: a text never counts, a number only when it is exactly 0 or 1.
    defaults().setString("quillar.readingTranslation.prefetch.open", "false");
    EXPECT_TRUE(Preferences::openTranslationPrefetchEnabled());
    defaults().setInteger("quillar.rename.networkLookup", 0);
    EXPECT_FALSE(Preferences::renameNetworkLookupEnabled());
    defaults().setInteger("quillar.analytics.sharing", 2);
    EXPECT_TRUE(Preferences::analyticsSharingEnabled());

    // The read-ahead override wins over both prefetch keys.
    defaults().setBool("quillar.readingTranslation.prefetch.library", true);
    defaults().setBool("quillar.readingTranslation.prefetch.open", true);
    defaults().setBool("QuillarTranslationReadAheadOff", true);
    EXPECT_FALSE(Preferences::libraryTranslationPrefetchEnabled());
    EXPECT_FALSE(Preferences::openTranslationPrefetchEnabled());

    // optional: absent is none.
    EXPECT_EQ(Preferences::defaultInkEnabled(), std::nullopt);
    Preferences::setDefaultInkEnabled(false);
    EXPECT_EQ(Preferences::defaultInkEnabled(), false);
    EXPECT_EQ(sandbox.cloud().object("lexomir.defaultInkEnabled"), PropertyValue(false));
}

TEST_F(PreferencesTest, NumbersOutsideTheirAllowedValuesFallBack) {
    struct ScaleCase {
        double stored;
        double expected;
    } scales[] = {{6.0, 1.0}, {0.1, 1.0}, {std::numeric_limits<double>::infinity(), 1.0}, {5.99, 5.99}, {0.2, 0.2}};
    EXPECT_EQ(Preferences::readingTextScale(), 1.0);
    for (auto c : scales) {
        defaults().setDouble("lexomir.readingTextScale", c.stored);
        EXPECT_EQ(Preferences::readingTextScale(), c.expected) << c.stored;
    }

    EXPECT_EQ(Preferences::figureExportDPI(), 300);
    defaults().setInteger("quillar.figureDpi", 72);
    EXPECT_EQ(Preferences::figureExportDPI(), 300);
    Preferences::setFigureExportDPI(600);
    EXPECT_EQ(Preferences::figureExportDPI(), 600);

    defaults().setDouble("quillar.readAloud.rate", 1.1);
    EXPECT_EQ(Preferences::readAloudRate(), 1.0);
    defaults().setDouble("quillar.readAloud.rate", 1.75);
    EXPECT_EQ(Preferences::readAloudRate(), 1.75);

    defaults().setInteger("lexomir.readingModeResumePage.F", 0);
    EXPECT_EQ(Preferences::readingModeResumePage("F"), std::nullopt);
    Preferences::setReadingModeResumePage(1, "F");
    EXPECT_EQ(Preferences::readingModeResumePage("F"), 1);
    EXPECT_EQ(Preferences::readingModeResumePage("G"), std::nullopt);
}

TEST_F(PreferencesTest, ShareConsentMovesTheLegacyAnswerToTheFirstAccountThatAsks) {
    defaults().setBool("quillar.readingTranslation.share.consent", false);
    EXPECT_EQ(Preferences::readingTranslationShareConsent(std::nullopt, defaults()), false);
    EXPECT_TRUE(defaults().contains("quillar.readingTranslation.share.consent"));  // no account: nothing moves

    EXPECT_EQ(Preferences::readingTranslationShareConsent("42", defaults()), false);
    EXPECT_EQ(defaults().object("quillar.readingTranslation.share.consent.42"), PropertyValue(false));
    EXPECT_FALSE(defaults().contains("quillar.readingTranslation.share.consent"));
    EXPECT_EQ(Preferences::readingTranslationShareConsent("7", defaults()), std::nullopt);

    defaults().setString("quillar.zozudu.activeAccountID", "7");
    Preferences::setActiveAccountReadingTranslationShareConsent(true);
    EXPECT_EQ(Preferences::activeAccountReadingTranslationShareConsent(), true);
    Preferences::setActiveAccountReadingTranslationShareConsent(std::nullopt);
    EXPECT_FALSE(defaults().contains("quillar.readingTranslation.share.consent.7"));
    defaults().setString("quillar.readingTranslation.share.consent.7", "yes");  // not a boolean
    EXPECT_EQ(Preferences::activeAccountReadingTranslationShareConsent(), std::nullopt);
}

TEST_F(PreferencesTest, TextScaleMigrationRunsOncePerInstall) {
    setReadingTextSizeFactor(2);
    defaults().setDouble("lexomir.readingTextScale", 3.0);
    Preferences::migrateReadingTextScaleToRelative(2);
    EXPECT_EQ(defaults().doubleForKey("lexomir.readingTextScale"), clampReadingTextScale(1.5));
    EXPECT_TRUE(defaults().boolForKey("quillar.readingTextScale.relative"));
    defaults().setDouble("lexomir.readingTextScale", 3.0);
    Preferences::migrateReadingTextScaleToRelative(2);
    EXPECT_EQ(defaults().doubleForKey("lexomir.readingTextScale"), 3.0);
    setReadingTextSizeFactor(1);
}

TEST(ReadingTextScale, ClampsAgainstTheTextSizeFactor) {
    struct Case {
        double factor, scale, expected;
    } cases[] = {
        {1, std::nan(""), 1}, {1, 0.5, 0.7}, {1, 3, 2.2}, {1, 1.03, 1}, {1, 1.234, 1.23},
        {2, 1.5, 1.5},        {2, 0.2, 0.35}, {4, 5, 1}, {0.5, 10, 4.4},
    };
    for (auto c : cases) {
        setReadingTextSizeFactor(c.factor);
        EXPECT_DOUBLE_EQ(clampReadingTextScale(c.scale), c.expected) << c.factor << " " << c.scale;
    }
    setReadingTextSizeFactor(1);
}

TEST_F(PreferencesTest, RenameTemplateKeepsLeadingSpacesAndCopiesSettingsToTheAppGroup) {
    defaults().setString("quillar.rename.template", "   ");
    EXPECT_EQ(Preferences::renameTemplate(), PaperFilenameTemplate::defaultTemplate(""));
    defaults().setString("quillar.rename.template", "  {{title}}");
    EXPECT_EQ(Preferences::renameTemplate(), "  {{title}}");

    Preferences::setRenameTemplate("\t{{year}} {{title}} ");
    EXPECT_EQ(defaults().stringForKey("quillar.rename.template"), "{{year}} {{title}}");
    Preferences::setRenameASCIIOnly(true);
    auto& group = platform::Defaults::suite("group.com.quillar.zozudu");
    EXPECT_EQ(group.stringForKey("quillar.rename.template"), "{{year}} {{title}}");
    EXPECT_EQ(group.object("quillar.rename.networkLookup"), PropertyValue(true));
    EXPECT_EQ(group.object("quillar.rename.asciiOnly"), PropertyValue(true));
}

TEST(PaperFilenameTemplate, DefaultFollowsTheLocaleLanguage) {
    EXPECT_EQ(PaperFilenameTemplate::defaultTemplate("ar-EG"), "{{author}} - {{year}} - {{title}}");
    EXPECT_EQ(PaperFilenameTemplate::defaultTemplate("he"), "{{author}} - {{year}} - {{title}}");
    EXPECT_EQ(PaperFilenameTemplate::defaultTemplate("ja_JP"), "{{author}}（{{year}}）{{title}}");
    EXPECT_EQ(PaperFilenameTemplate::defaultTemplate("zh-Hant"), "{{author}}（{{year}}）{{title}}");
    EXPECT_EQ(PaperFilenameTemplate::defaultTemplate("de-DE"), "{{author}} ({{year}}) {{title}}");
    EXPECT_EQ(PaperFilenameTemplate::defaultTemplate(""), "{{author}} ({{year}}) {{title}}");
}

TEST_F(PreferencesTest, NoteKeysAndHideOptions) {
    Preferences::setZozuduNoteKey("ABCD1234", "p1");
    EXPECT_EQ(Preferences::zozuduNoteKey("p1"), "ABCD1234");
    Preferences::setZozuduNoteKey("", "p1");
    EXPECT_FALSE(defaults().contains("quillar.zozuduNoteKey.p1"));
    defaults().setString("quillar.zozuduNoteKey.p2", "");
    EXPECT_EQ(Preferences::zozuduNoteKey("p2"), std::nullopt);

    EXPECT_EQ(Preferences::annotationHideOptions(), AnnotationHideOptions::all());
    Preferences::setAnnotationHideOptions({AnnotationHideOptions::ink | AnnotationHideOptions::markup});
    EXPECT_EQ(defaults().stringForKey("lexomir.annotationHideOptions"), "markup,ink");
    Preferences::setAnnotationHideOptions({});
    EXPECT_EQ(Preferences::annotationHideOptions(), AnnotationHideOptions{});
    defaults().setString("lexomir.annotationHideOptions", "bogus,,");
    EXPECT_EQ(Preferences::annotationHideOptions(), AnnotationHideOptions::all());
    defaults().setString("lexomir.annotationHideOptions", ",sticky,bogus");
    EXPECT_EQ(Preferences::annotationHideOptions().rawValue, AnnotationHideOptions::sticky);
}
