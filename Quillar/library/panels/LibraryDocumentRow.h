#pragma once
// What one row of the library's documents list shows, decided from the document and the screen's facts about it:
// the star, the selection mark, the icon and its reading dot, the title, the meta line (authors, year, citations,
// where the PDF is, how far it is read), the trailing accessory and the text read for the row. A plain value;
// catalogue texts are looked up when the row is made.
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/library/screen/LibraryStorageState.h"
#include "Quillar/reading/DocumentReadingState.h"

namespace quillar {

struct RemoteDocument;

struct LibraryDocumentRow {
    // What the screen knows about the row's document besides the document itself.
    struct Facts {
        std::optional<DocumentReadingState> readingState;  // none: unread, not starred, 0 %
        bool hasLocalPDF = false;
        bool webDAVReady = false;
        bool isSelecting = false;
        bool isSelected = false;
        bool isSyntheticFixture = false;
        bool isBulkWorking = false;
        bool inTrash = false;
        bool isOpening = false;
        bool isQueued = false;
        bool isFirstVisible = false;
        std::string languageCode;  // the interface language: percent and citation count
    };

    enum class Accessory { none, spinner, queued, chevron };

    std::string id;
    bool hasFile = false;
    std::string iconSymbol;      // "doc.richtext.fill" with a file, else "doc"
    std::string dotColour;       // "accent" (unread), "orange" (in progress), empty (read)

    bool showsStar = false;      // never while selecting
    bool starred = false;
    bool starEnabled = false;
    std::string starSymbol;
    std::string starAccessibilityLabel;

    bool showsSelectionMark = false;
    std::string selectionSymbol;  // "checkmark.circle.fill" when selected, else "circle"

    std::string title;            // the title unchanged, or the untitled text
    bool titleSemibold = false;   // unread
    bool titleSecondary = false;  // read

    std::string authorsText;      // the first two authors joined with ", "
    std::optional<std::string> yearText;
    std::optional<std::string> citationText;  // grouped as the interface language does

    LibraryStorageState storage = LibraryStorageState::noPDF;
    std::string storageText;
    std::string storageSymbol;    // empty for no PDF
    std::string storageColour;    // "green", "orange" or "secondary"

    LibraryReadingStatus status = LibraryReadingStatus::unread;
    int percent = 0;
    std::string readingBadgeKey;  // "library.badge.…", empty when an in-progress row shows its percent instead
    std::string readingBadgeText;
    std::optional<std::string> percentText;  // in progress above 0 %, read between 1 and 99 %
    bool showsProgressBar = false;
    std::string readingColour;    // "accent", "orange" or "secondary"

    bool mainEnabled = false;
    Accessory accessory = Accessory::none;
    std::string accessorySymbol;  // "clock" or "chevron.forward"
    std::string accessibilityLabel;
    std::string accessibilityHint;  // only while selecting
    bool anchorsRowMenuHint = false;

    static LibraryDocumentRow make(const RemoteDocument& document, const Facts& facts);

    // Outside selection: bulk work runs, no file, the paper is being opened or waits in the download queue.
    static bool isOpenDisabled(const RemoteDocument& document, const Facts& facts);
    static bool isSample(const RemoteDocument& document);
    // "library.badge.…" of the state, its symbol and colour.
    static std::string storageSymbolOf(LibraryStorageState state);
    static std::string storageColourOf(LibraryStorageState state);
    static std::string_view accessoryName(Accessory accessory);
};

}  // namespace quillar
