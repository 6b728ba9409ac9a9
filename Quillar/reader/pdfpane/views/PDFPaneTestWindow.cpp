#include "Quillar/reader/pdfpane/views/PDFPaneTestWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>
#include <cstdio>
#include <cstring>

namespace quillar {

std::optional<int> runPDFPaneTestWindowIfRequested(int argc, char* argv[]) {
    int flag = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--pdf-pane") == 0) flag = i;
    if (flag == 0) return std::nullopt;
    if (flag + 1 >= argc) {
        std::fprintf(stderr, "usage: quillar --pdf-pane FILE.pdf\n");
        return 2;
    }
    const QFileInfo file(QString::fromLocal8Bit(argv[flag + 1]));
    if (!file.isFile()) {
        std::fprintf(stderr, "quillar: no such file: %s\n", argv[flag + 1]);
        return 2;
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillar"));
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));  // the area modules are compiled in
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{QStringLiteral("source"), QUrl::fromLocalFile(file.absoluteFilePath())}});
    view.setSource(QUrl(QStringLiteral("qrc:/Quillar/Reader/PDFPaneHarness.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.setTitle(file.fileName() + QStringLiteral(" — Quillar"));
    view.resize(1000, 800);
    view.show();
    return app.exec();
}

}  // namespace quillar
