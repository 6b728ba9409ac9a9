// Entry of every test executable: a Qt application (offscreen) so models and views can be tested, then GoogleTest.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "Quillar/reader/pdfview/views/PDFViewBackgroundWork.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The catalogue reads its tables from the source tree's resources folder.
    if (!std::getenv("QUILLAR_RESOURCES_DIR")) setenv("QUILLAR_RESOURCES_DIR", QUILLAR_SOURCE_ROOT "/resources", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Background work a test left queued must end before the libraries it calls go with the exit handlers.
    quillar::SoftDarkPDF::finishQueuedBakes();
    quillar::finishPDFViewBackgroundWork();
    return status;
}
