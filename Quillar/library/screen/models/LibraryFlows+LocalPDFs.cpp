// PDFs picked in the importer to open locally go to the screen's shared open flow.
#include "Quillar/library/models/LibraryScreenModel.h"
#include "Quillar/library/screen/models/LibraryFlows.h"

namespace quillar {

void LibraryFlows::openLocalPDFs(const Files& files) {
    if (auto* s = screen()) s->openLocalPDFs(files, {}, {}, QuillarAnalytics::ReaderVia::local);
}

}  // namespace quillar
