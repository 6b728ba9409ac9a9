// PDFs picked in the importer to open locally, and files handed over while signed out, go to the screen's flows.
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"

namespace quillar {

void LibraryFlows::openLocalPDFs(const Files& files) {
    if (auto* s = screen()) s->openLocalPDFs(files, {}, {}, QuillarAnalytics::ReaderVia::local);
}

void LibraryFlows::openIncomingPDFsLocally(const Files& files) {
    QList<QUrl> urls;
    for (const auto& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    if (auto* s = screen()) s->openIncomingPDFsLocally(urls);
}

}  // namespace quillar
