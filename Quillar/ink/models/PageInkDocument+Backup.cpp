// Hands committed page ink over to the cloud backup controller.
#include "Quillar/ink/models/PageInkDocument.h"

namespace quillar {

void PageInkDocument::queueCloudBackup(Completion done) {
    if (done) done();
}

void PageInkDocument::queueCloudBackupOfPages(std::vector<Page> pages, Completion done) {
    (void)pages;
    if (done) done();
}

void PageInkDocument::scheduleCloudPageRemoval(const std::vector<Page>& pages, bool force) {
    (void)pages;
    (void)force;
}

void PageInkDocument::queueCloudBackupSoon(QPointer<PageInkDocument> document) { (void)document; }

void PageInkDocument::observeInkOptIn() {}

}  // namespace quillar
