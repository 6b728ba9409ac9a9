// The sidebar's operations that other parts of the screen start too.
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"

namespace quillar {

void LibraryFlows::openSamplePaper() {
    if (auto* s = screen()) s->openSamplePaper();
}

}  // namespace quillar
