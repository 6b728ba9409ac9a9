// The sidebar's signed-out content: the sign-in card, the sample paper and the sample library's collections.
#include <QPointer>

#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/library/catalog/models/LibraryModel+SampleLibrary.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/SidebarSignInRules.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

QCoro::Task<> openSamplePaperWhenReady(QPointer<LibraryScreenModel> screen, std::shared_ptr<TaskCompletion> done) {
    std::optional<RemoteDocument> document;
    if (screen) {
        auto prepared = LibrarySampleLibrary::prepareSamplePaper(*screen->model());
        document = co_await prepared;
    }
    if (screen && document) screen->flows().openDocument(*document, QuillarAnalytics::ReaderVia::sample);
    done->finish();
}

}  // namespace

void LibraryScreenModel::setIsSigningInFromSidebar(bool v) {
    if (isSigningInFromSidebar_ == v) return;
    isSigningInFromSidebar_ = v;
    emit isSigningInFromSidebarChanged();
}

void LibraryScreenModel::startSidebarSignIn() {
    if (isSigningInFromSidebar_) return;  // the button is disabled while an attempt runs
    setSidebarSignInNotice(std::nullopt);
    setIsSigningInFromSidebar(true);
    signInFromSidebar();
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::signInFromSidebar() {
    auto done = TaskCompletion::make();
    QPointer<LibraryScreenModel> screen(this);
    auto finish = [screen, done](std::optional<QuillarAnalytics::FailureReason> outcome) {
        if (!screen) return done->finish();
        auto& s = *screen;
        s.setIsSigningInFromSidebar(false);
        s.setSidebarSignInNotice(signInNotice(outcome));
        if (!s.session_->isSignedIn()) return done->finish();
        s.refreshCatalog()->whenFinished([done](std::exception_ptr) { done->finish(); });
    };
    QObject* window = session_->keyWindow();
    if (!window) {
        finish(QuillarAnalytics::FailureReason::unknown);
        return done;
    }
    flows_->signIn(window, "sidebar", finish);
    return done;
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::openSamplePaper() {
    auto done = TaskCompletion::make();
    openSamplePaperWhenReady(QPointer<LibraryScreenModel>(this), done);
    return done;
}

void LibraryScreenModel::showAllDocuments() {
    model_->setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::all));
    model_->setSelectedDocumentIDs({});
}

bool LibraryScreenModel::sampleCollectionsVisible() const {
    return quillar::sampleCollectionsVisible(model_->collections(), model_->documents());
}

}  // namespace quillar
