#pragma once
// A selection the PDF pane draws in a colour of its own (find hits), beside the current selection.
#include <QColor>

#include "Platform/pdf/PDFSelection.h"

namespace quillar {

struct PDFPaneHighlight {
    platform::PDFSelection selection;
    QColor color;
};

}  // namespace quillar
