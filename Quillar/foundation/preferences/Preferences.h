#pragma once
// Typed accessors over the standard user defaults for the settings many screens share. Every getter reads the
// store on each call and falls back to a fixed value when a key is absent or holds something unusable; every
// setter writes at once and, for keys the preference mirror lists, hands the key to the mirror.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationHideOptions.h"
#include "Quillar/foundation/preferences/DefaultOpenMode.h"
#include "Quillar/foundation/preferences/DefaultReaderLayoutMode.h"
#include "Quillar/foundation/preferences/FindTintColor.h"
#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/preferences/QuillarPenKind.h"
#include "Quillar/foundation/preferences/QuillarPenWidth.h"
#include "Quillar/foundation/preferences/ShelfCardActivationMode.h"
#include "Quillar/foundation/preferences/WatchFolderMode.h"
#include "Quillar/reader/ReaderSidebarTab.h"
#include "Quillar/reader/ReaderToolbarTool.h"
#include "Quillar/reading/ReadingTypeface.h"

namespace quillar {

namespace platform {
class Defaults;
}

class Preferences {
public:
    struct Keys {
        static constexpr const char* readerToolbarOrder = "lexomir.readerToolbarOrder";
        static constexpr const char* readerToolbarDisabled = "lexomir.readerToolbarDisabled";
        static constexpr const char* readerSidebarTab = "lexomir.readerSidebarTab";
        static constexpr const char* readerSidebarVisible = "lexomir.readerSidebarVisible";
        static constexpr const char* readingModeSplitPDF = "lexomir.readingModeSplitPDF";
        static constexpr const char* readerSectionOrder = "lexomir.reader.sectionOrder";
        static constexpr const char* readerSidebarWidth = "lexomir.reader.sidebarWidth";
        static constexpr const char* readerTrailingColumnWidth = "lexomir.reader.trailingColumnWidth";
        static constexpr const char* defaultReaderLayout = "lexomir.defaultReaderLayout";
        static constexpr const char* darkenPDFPages = "lexomir.darkenPDFPages";
        static constexpr const char* shelfCardActivation = "lexomir.shelfCardActivation";
        static constexpr const char* defaultOpenMode = "lexomir.defaultOpenMode";
        static constexpr const char* lastOpenModePrefix = "lexomir.lastOpenMode.";
        static constexpr const char* readingModeResumePagePrefix = "lexomir.readingModeResumePage.";
        static constexpr const char* inkPenColor = "lexomir.inkPenColor";
        static constexpr const char* inkPenWidth = "lexomir.inkPenWidth";
        static constexpr const char* inkPenKind = "lexomir.inkPenKind";
        static constexpr const char* annotationHideOptions = "lexomir.annotationHideOptions";
        static constexpr const char* defaultInkEnabled = "lexomir.defaultInkEnabled";
        static constexpr const char* stickyPanelMultiOpen = "lexomir.stickyPanelMultiOpen";
        static constexpr const char* readingInkPlacement = "lexomir.readingInkPlacement";
        static constexpr const char* handwritingSearchEnabled = "lexomir.handwritingSearchEnabled";
        static constexpr const char* readingInkZozuduSync = "quillar.readingInkZozuduSync";
        static constexpr const char* findStickyOnlyDefault = "lexomir.findStickyOnlyDefault";
        static constexpr const char* findTintColor = "lexomir.findTintColor";
        static constexpr const char* readingTextScale = "lexomir.readingTextScale";
        static constexpr const char* readingTextScaleRelative = "quillar.readingTextScale.relative";
        static constexpr const char* readingTypeface = "quillar.reading.typeface";
        static constexpr const char* readingLineSpacing = "quillar.reading.lineSpacing";
        static constexpr const char* watchFolderMode = "quillar.watchFolder.mode";
        static constexpr const char* renameTemplate = "quillar.rename.template";
        static constexpr const char* renameNetworkLookup = "quillar.rename.networkLookup";
        static constexpr const char* renameASCIIOnly = "quillar.rename.asciiOnly";
        static constexpr const char* figureDPI = "quillar.figureDpi";
        static constexpr const char* readingTranslationFeature = "quillar.readingTranslation.feature";
        static constexpr const char* libraryTranslationPrefetch = "quillar.readingTranslation.prefetch.library";
        static constexpr const char* openTranslationPrefetch = "quillar.readingTranslation.prefetch.open";
        static constexpr const char* translationReadAheadOff = "QuillarTranslationReadAheadOff";
        static constexpr const char* readingTranslationShareConsent = "quillar.readingTranslation.share.consent";
        static constexpr const char* readAloudRate = "quillar.readAloud.rate";
        static constexpr const char* readAloudReadsTranslation = "quillar.readAloud.readsTranslation";
        static constexpr const char* zozuduNoteKeyPrefix = "quillar.zozuduNoteKey.";
        static constexpr const char* analyticsSharing = "quillar.analytics.sharing";
        static constexpr const char* activeAccountID = "quillar.zozudu.activeAccountID";
    };

    // Reader layout
    static std::vector<ReaderToolbarTool> readerToolbarOrder();
    static void setReaderToolbarOrder(const std::vector<ReaderToolbarTool>& tools);
    static std::set<ReaderToolbarTool> readerToolbarDisabled();
    static void setReaderToolbarDisabled(const std::set<ReaderToolbarTool>& tools);
    static ReaderSidebarTab readerSidebarTab();
    static void setReaderSidebarTab(ReaderSidebarTab tab);
    static void setReaderSidebarVisible(bool visible);
    static void setReadingModeSplitPDF(bool split);
    static DefaultReaderLayoutMode defaultReaderLayout();
    // The sections' order as stored (raw values joined by commas); none when absent or not a text.
    static std::optional<std::string> readerSectionOrder();
    static void setReaderSectionOrder(const std::string& encoded);
    // The side columns' widths as stored: any number (booleans excepted), none for anything else; whether a width
    // is usable is the column width store's rule.
    static std::optional<double> readerSidebarWidth();
    static void setReaderSidebarWidth(double width);
    static void removeReaderSidebarWidth();
    static std::optional<double> readerTrailingColumnWidth();
    static void setReaderTrailingColumnWidth(double width);
    static void removeReaderTrailingColumnWidth();
    static void setDefaultReaderLayout(DefaultReaderLayoutMode mode);
    // Pages drawn darkened in the soft-dark rendering; off unless stored.
    static bool darkenPDFPages();
    static ShelfCardActivationMode shelfCardActivation();
    static void setShelfCardActivation(ShelfCardActivationMode mode);

    // Opening
    static DefaultOpenMode defaultOpenMode();
    // Changing the mode forgets every per-file last open mode.
    static void setDefaultOpenMode(DefaultOpenMode mode);
    static std::optional<DefaultOpenMode> lastOpenMode(const std::string& fileID);
    static void setLastOpenMode(DefaultOpenMode mode, const std::string& fileID);
    static void clearLastOpenModes();
    static std::optional<std::int64_t> readingModeResumePage(const std::string& fileID);
    static void setReadingModeResumePage(std::int64_t page, const std::string& fileID);

    // Ink
    static QuillarPenColor inkPenColor();
    static void setInkPenColor(QuillarPenColor color);
    static QuillarPenWidth inkPenWidth();
    static void setInkPenWidth(QuillarPenWidth width);
    static QuillarPenKind inkPenKind();
    static void setInkPenKind(QuillarPenKind kind);
    static AnnotationHideOptions annotationHideOptions();
    static void setAnnotationHideOptions(AnnotationHideOptions options);
    static std::optional<bool> defaultInkEnabled();
    static void setDefaultInkEnabled(bool enabled);
    static void setStickyPanelMultiOpen(bool multiOpen);
    static bool readingInkPlacementEnabled();
    static bool handwritingSearchEnabled();
    static bool readingInkZozuduSyncEnabled();
    static void setReadingInkZozuduSyncEnabled(bool enabled);

    // Find
    static std::optional<bool> findStickyOnlyDefault();
    static void setFindStickyOnlyDefault(bool stickyOnly);
    static FindTintColor findTintColor();
    static void setFindTintColor(FindTintColor color);

    // Reading text
    static double readingTextScale();
    // Once per install: turns a stored absolute scale into one relative to the text-size factor.
    static void migrateReadingTextScaleToRelative(double textSizeFactor);
    static ReadingTypeface readingTypography();
    static void setReadingTypography(const ReadingTypeface& typeface);

    // Files
    static WatchFolderMode watchFolderMode();
    static void setWatchFolderMode(WatchFolderMode mode);
    static std::string renameTemplate();
    static void setRenameTemplate(const std::string& templateText);
    static bool renameNetworkLookupEnabled();
    static void setRenameNetworkLookupEnabled(bool enabled);
    static void setRenameASCIIOnly(bool asciiOnly);
    static void copyRenameSettingsToAppGroup();
    static std::int64_t figureExportDPI();
    static void setFigureExportDPI(std::int64_t dpi);

    // Translation
    static bool readingTranslationFeatureEnabled();
    static bool libraryTranslationPrefetchEnabled();
    static bool openTranslationPrefetchEnabled();
    static std::string readingTranslationShareConsentKey(const std::optional<std::string>& accountID);
    // True, false, or none when the user has not been asked yet.
    static std::optional<bool> readingTranslationShareConsent(const std::optional<std::string>& accountID,
                                                              platform::Defaults& defaults);
    static void setReadingTranslationShareConsent(std::optional<bool> consent, const std::optional<std::string>& accountID,
                                                  platform::Defaults& defaults);
    static std::optional<bool> activeAccountReadingTranslationShareConsent();
    static void setActiveAccountReadingTranslationShareConsent(std::optional<bool> consent);

    // Read aloud
    static double readAloudRate();
    static bool readAloudReadsTranslation();

    // Notes
    static std::optional<std::string> zozuduNoteKey(const std::string& paperID);
    static void setZozuduNoteKey(const std::optional<std::string>& key, const std::string& paperID);

    // Privacy
    static bool analyticsSharingEnabled();
};

}  // namespace quillar
