// The reader route and the split view's columns: pushing the reader (after the sidebar has collapsed), leaving it,
// size-class changes, the sidebar visibility to restore, and the phantom route a reader never appeared for.
#include <QPointer>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/PendingReaderVia.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/reader/PairMemoryStore.h"
#include "Quillar/reader/ReaderScreenHost.h"

namespace quillar {

namespace {

constexpr double phantomRouteSeconds = 2.0;
constexpr auto sidebarCollapseDelay = std::chrono::milliseconds(300);
constexpr auto unanimated = NavigationAnimation::none;

void logNavigation(const std::string& message) { DiagnosticsLog::append("nav", message); }

// The visibility remembered for the library: hiding the sidebar is remembered as such, anything else as all.
ColumnVisibility rememberable(ColumnVisibility visibility) {
    return visibility == ColumnVisibility::detailOnly ? ColumnVisibility::detailOnly : ColumnVisibility::all;
}

}  // namespace

std::shared_ptr<ReaderScreenHost> LibraryFlows::readerHost() const {
    return services_.readerHost ? services_.readerHost : ReaderScreenHost::shared();
}

std::shared_ptr<PairMemoryStore> LibraryFlows::pairMemory() const {
    return services_.pairMemory ? services_.pairMemory : PairMemoryStore::shared();
}

double LibraryFlows::uptime() const {
    return services_.uptime ? services_.uptime->seconds() : SystemUptime::shared().seconds();
}

void LibraryFlows::later(Duration delay, std::function<void(LibraryFlows&)> work) {
    QPointer<LibraryScreenModel> guarded = screen_;
    auto run = [guarded, self = this, work = std::move(work)] {
        if (auto* flows = alive(guarded, self)) work(*flows);
    };
    if (delay <= Duration::zero())
        MainQueue::shared().post(std::move(run));
    else
        MainQueue::shared().postAfter(delay, std::move(run));
}

LibraryFlows* LibraryFlows::alive(const QPointer<LibraryScreenModel>& screen, LibraryFlows* self) {
    // A screen owns its flows, so while it lives, flows it names are there.
    return screen && &screen->flows() == self ? self : nullptr;
}

void LibraryFlows::collapseShelf() {
    if (auto* s = screen()) s->openDocuments().collapseShelfAfterOutsideOpen();
}

// ---- phantom routes

bool LibraryFlows::isPhantomReaderRoute() const {
    auto* s = screen();
    if (!s || s->pathCount() < 2) return false;
    const auto appended = s->readerRouteAppendedAtUptime();
    if (!appended || uptime() - *appended < phantomRouteSeconds) return false;
    const auto appeared = s->readerWorkspaceAppearedAtUptime();
    return !appeared || *appeared < *appended;
}

void LibraryFlows::clearPhantomReaderRoute() {
    auto* s = screen();
    if (!s) return;
    logNavigation("phantom reader route · clearing path (depth=" + std::to_string(s->pathCount()) + ")");
    s->setPath({}, unanimated);
    s->setReaderRouteAppendedAtUptime(std::nullopt);
}

// ---- change handlers

void LibraryFlows::pathDepthChanged(int oldCount, int newCount) {
    auto* s = screen();
    if (!s) return;
    if (s->isCompact()) {
        if (newCount < oldCount) {
            collapseShelf();
            s->refreshOpenDocumentsMirrors();
        }
        return;
    }
    if (newCount >= 2 && oldCount < 2) {
        s->setSuppressReaderSidebarLock(false);
        s->setColumnVisibility(ColumnVisibility::detailOnly, unanimated);
    } else if (newCount < 2 && oldCount >= 2) {
        s->setSuppressReaderSidebarLock(false);
        s->setColumnVisibility(s->librarySidebarVisibility(), unanimated);
        collapseShelf();
        s->refreshOpenDocumentsMirrors();
        s->setReaderRouteAppendedAtUptime(std::nullopt);
        // In a regular window the documents route left under the reader is not a place of its own.
        if (newCount == 1 && s->pathCount() == 1) s->setPath({}, unanimated);
    }
}

void LibraryFlows::columnVisibilityChanged() {
    auto* s = screen();
    if (!s || s->isCompact()) return;
    const auto wanted = s->columnVisibility();
    const int depth = s->pathCount();
    if (depth >= 2) {
        if (s->suppressReaderSidebarLock() || wanted == ColumnVisibility::detailOnly) return;
        const std::string suffix =
            " (depth=" + std::to_string(depth) + ", wanted=" + std::string(columnVisibilityName(wanted)) + ")";
        if (isPhantomReaderRoute()) {
            logNavigation("columnVisibility · phantom reader route under column reveal" + suffix);
            // Remembered before the path goes: leaving the reader restores the remembered visibility at once.
            s->setLibrarySidebarVisibility(rememberable(wanted));
            clearPhantomReaderRoute();
            return;
        }
        logNavigation("columnVisibility · forced back to detailOnly under reader route" + suffix);
        s->setColumnVisibility(ColumnVisibility::detailOnly, unanimated);
        return;
    }
    if (depth == 0 && !s->isCollapsingSidebarForPush()) s->setLibrarySidebarVisibility(rememberable(wanted));
}

void LibraryFlows::sizeClassChanged(SizeClass sizeClass) {
    auto* s = screen();
    if (!s) return;
    const bool compact = sizeClass == SizeClass::compact;
    if (s->pathCount() < 2) {
        if (compact) {
            if (s->pathCount() == 0) s->setPath({{LibraryRoute::documents}}, unanimated);
            return;
        }
        if (s->pathCount() > 0) s->setPath({}, unanimated);
        s->setSuppressReaderSidebarLock(false);
        s->setColumnVisibility(s->librarySidebarVisibility(), unanimated);
        return;
    }
    if (compact) return;
    s->setSuppressReaderSidebarLock(false);
    s->setColumnVisibility(ColumnVisibility::detailOnly, unanimated);
}

void LibraryFlows::showDocumentsIfCompact() {
    auto* s = screen();
    if (s && s->isCompact() && s->pathCount() == 0) s->setPath({{LibraryRoute::documents}});
}

void LibraryFlows::prepareReturnToLibrary() {
    auto* s = screen();
    if (!s) return;
    s->setSuppressReaderSidebarLock(true);
    s->setColumnVisibility(s->librarySidebarVisibility());
    s->refreshOpenDocumentsMirrors();
}

void LibraryFlows::cancelReturnToLibrary() {
    auto* s = screen();
    if (!s || s->pathCount() <= 1) return;
    s->setSuppressReaderSidebarLock(false);
    s->setColumnVisibility(ColumnVisibility::detailOnly, unanimated);
}

void LibraryFlows::readerWorkspaceAppeared() {
    if (auto* s = screen()) s->setReaderWorkspaceAppearedAtUptime(uptime());
}

// ---- pushing the reader route

void LibraryFlows::pushReaderRoute() {
    auto* s = screen();
    if (!s) return;
    auto host = readerHost();
    host->openTraceBegin("tap → open paper");
    // Once a paper open has begun, no warm-up of the PDF view runs any more.
    LibraryScreenModel::suppressReaderWarmUp();
    host->suppressWarmUp();
    if (s->isCollapsingSidebarForPush()) return;  // the collapse under way pushes
    s->setLibrarySidebarVisibility(rememberable(s->columnVisibility()));
    s->setSuppressReaderSidebarLock(false);
    if (s->isCompact() || s->columnVisibility() == ColumnVisibility::detailOnly) {
        appendReaderRoute();
        host->openTraceStep("navigation push");
        return;
    }
    s->setIsCollapsingSidebarForPush(true);
    s->setColumnVisibility(ColumnVisibility::detailOnly);
    host->openTraceStep("sidebar collapse started");
    later(sidebarCollapseDelay, [](LibraryFlows& flows) { flows.finishSidebarCollapse(); });
}

void LibraryFlows::finishSidebarCollapse() {
    auto* s = screen();
    if (!s) return;
    s->setIsCollapsingSidebarForPush(false);
    if (s->pathCount() > 1) return;  // pushed meanwhile by other means
    appendReaderRoute();
    readerHost()->openTraceStep("navigation push");
}

void LibraryFlows::appendReaderRoute() {
    auto* s = screen();
    if (!s) return;
    auto path = s->path();
    if (path.routes.empty()) path.routes.push_back(LibraryRoute::documents);
    path.routes.push_back(LibraryRoute::reader);
    // Stamped before the path changes: the workspace can appear while the change is still being delivered, and
    // an appearance stamped before its own route would make that route look like a phantom.
    s->setReaderRouteAppendedAtUptime(uptime());
    s->setPath(std::move(path));
    readerHost()->routeAppended(s->pathCount());
}

void LibraryFlows::returnToReader() {
    auto* s = screen();
    if (!s || s->openDocuments().papers().empty() || s->pathCount() > 1) return;
    collapseShelf();
    s->refreshOpenDocumentsMirrors();
    PendingReaderVia::set(Via::shelf);
    pushReaderRoute();
}

}  // namespace quillar
