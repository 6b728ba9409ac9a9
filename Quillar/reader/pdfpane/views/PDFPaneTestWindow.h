#pragma once
// `quillar --pdf-pane FILE`: a window with one bare PDF pane showing FILE (PDFPaneHarness.qml), started before the
// app shell and without it, to look at the pane until the reader screen shows papers.
#include <optional>

namespace quillar {

// None unless the arguments ask for the window; otherwise the exit code once it closes (2 for a missing file name
// or a file that does not exist).
std::optional<int> runPDFPaneTestWindowIfRequested(int argc, char* argv[]);

}  // namespace quillar
