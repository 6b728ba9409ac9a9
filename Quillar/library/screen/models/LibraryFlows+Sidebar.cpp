// The sidebar's operations that other parts of the screen start too.
#include "Quillar/library/models/LibraryScreenModel.h"
#include "Quillar/library/screen/models/LibraryFlows.h"

namespace quillar {

void LibraryFlows::openSamplePaper() {
    if (auto* s = screen()) s->openSamplePaper();
}

}  // namespace quillar
