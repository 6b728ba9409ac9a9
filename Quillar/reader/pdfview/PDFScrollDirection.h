#pragma once
// How a PDF pane runs its pages: one page (or spread) at a time, or scrolling down or across. One type with the
// reader's preference of the same name.
#include "Quillar/foundation/preferences/PDFScrollDirection.h"
