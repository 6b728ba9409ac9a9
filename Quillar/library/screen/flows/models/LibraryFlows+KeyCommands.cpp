// The library's keyboard commands: what each action does in the library.
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"

namespace quillar {

void LibraryFlows::performKeyAction(KeyAction action) {
    auto* s = screen();
    if (!s) return;
    switch (action) {
    case KeyAction::searchLibrary:
        s->setLibraryPlace(LibraryPlace::library);
        showDocumentsIfCompact();
        focusLibrarySearch();
        return;
    case KeyAction::toggleSidebar:
        if (!s->isCompact()) s->setColumnVisibility(toggleLibraryColumn(s->columnVisibility()));
        return;
    case KeyAction::openSettings: s->setShowAppSettings(true); return;
    case KeyAction::openFile: s->openLocalPDFPicker(); return;
    case KeyAction::openDocuments: returnToReader(); return;
    case KeyAction::toggleTheme:
        s->neighbours().reloadThemes();
        s->setShowThemes(true);
        return;
    case KeyAction::toggleThemeView: s->neighbours().toggleThemeShowsText(); return;
    case KeyAction::libraryOpen: openSelectedDocumentByKey(); return;
    case KeyAction::addPDF: addPDFFromKey(); return;
    case KeyAction::nextPaper:
    case KeyAction::previousPaper:
    case KeyAction::highlight:
    case KeyAction::underline: return;  // the reader's
    }
}

void LibraryFlows::focusLibrarySearch() {
    if (auto* s = screen()) s->setIsSearchPresented(true);
}

// Only in selection mode with exactly one document selected: selection mode ends, then that document opens.
void LibraryFlows::openSelectedDocumentByKey() {
    auto* s = screen();
    if (!s || !s->isSelecting()) return;
    const auto& selected = s->model()->selectedDocuments();
    if (selected.size() != 1) return;
    const auto document = selected.front();
    s->endSelecting();
    openDocument(document, libraryOpenVia());
}

void LibraryFlows::addPDFFromKey() {
    auto* s = screen();
    if (!s || s->isUploadingPDF() || s->model()->isSyntheticFixture()) return;
    s->addPDFToZozudu(QuillarAnalytics::PDFAddVia::key);
}

}  // namespace quillar
