#pragma once
// The page layout a PDF pane shows: its direction and, across, how many pages side by side (with the spreads and
// turns that follow from it).
#include "Quillar/reader/softdark/layout/PDFPageLayout.h"
