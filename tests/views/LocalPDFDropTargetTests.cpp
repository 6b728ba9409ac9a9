// The drop target's steps over synthesised URL lists, and screenshots of its two highlights
// (<build>/screenshots/local-pdf-drop-highlight.png and local-pdf-drop-highlight-manuscript.png).
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/models/LocalPDFDropTargetModel.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

const QUrl pdf = QUrl::fromLocalFile("/drag/paper.pdf");
const QUrl png = QUrl::fromLocalFile("/drag/figure.png");
const QUrl docx = QUrl::fromLocalFile("/drag/draft.docx");
const QUrl markdown = QUrl::fromLocalFile("/drag/notes.md");

TEST(LocalPDFDropTargetModel, DecidesFromTheDraggedTypes) {
    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool enabled;
        bool documents;
        bool targeted;
        bool holdsDocument;
    };
    const std::vector<Case> cases = {
        {"pdf", {pdf}, true, false, true, false},
        {"png", {png}, true, true, false, false},
        {"disabled pdf", {pdf}, false, false, false, false},
        {"pdf and manuscript", {pdf, docx}, true, true, true, false},
        {"manuscript without handler", {docx}, true, false, false, false},
        {"manuscript with handler", {markdown}, true, true, true, true},
        {"disabled manuscript still says document", {docx}, false, true, false, true},
        {"nothing", {}, true, true, false, false},
    };
    for (const auto& c : cases) {
        LocalPDFDropTargetModel model;
        model.setEnabled(c.enabled);
        model.setAcceptsDocuments(c.documents);
        model.dropEntered(c.urls);
        EXPECT_EQ(model.isTargeted(), c.targeted) << c.name;
        EXPECT_EQ(model.holdsDocument(), c.holdsDocument) << c.name;
        EXPECT_EQ(model.dropUpdated(c.urls), c.targeted) << c.name;
        EXPECT_EQ(model.validateDrop(c.urls), c.targeted) << c.name;
        model.dropExited();
        EXPECT_FALSE(model.isTargeted()) << c.name;
    }
}

TEST(LocalPDFDropTargetModel, RefusedDropsDeliverNothing) {
    InstalledWaitingMainQueue queue;
    LocalPDFDropTargetModel model;
    int delivered = 0;
    model.setOnDrop([&](LocalPDFDrop) { ++delivered; });
    EXPECT_FALSE(model.performDrop({png}));
    EXPECT_FALSE(model.performDrop({docx}));
    model.setEnabled(false);
    model.dropEntered({pdf});
    EXPECT_FALSE(model.performDrop({pdf}));
    queue->runPending();
    EXPECT_EQ(delivered, 0);
}

TEST(LocalPDFDropTargetModel, PDFsWinOverADocumentAndArriveCopied) {
    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    const auto file = folders.root() / "drag" / "Paper.pdf";
    writeBytes(file, onePagePDF());
    LocalPDFDropTargetModel model;
    std::optional<LocalPDFDrop> drop;
    int documents = 0;
    model.setOnDrop([&](LocalPDFDrop d) { drop = std::move(d); });
    model.setOnDocument([&](const QUrl&) { ++documents; });
    model.dropEntered({QUrl::fromLocalFile(QString::fromStdString(file.string())), docx});
    EXPECT_TRUE(model.isTargeted());
    EXPECT_TRUE(model.performDrop({QUrl::fromLocalFile(QString::fromStdString(file.string())), docx,
                                   QUrl("https://example.org/remote.pdf")}));
    EXPECT_FALSE(model.isTargeted());
    ASSERT_TRUE(queue->runUntil([&] { return drop.has_value(); }));
    ASSERT_EQ(drop->files.size(), 1u);
    EXPECT_EQ(drop->files[0].filename(), "Paper.pdf");
    EXPECT_EQ(drop->failedNames, std::vector<std::string>{"remote"});
    EXPECT_EQ(documents, 0);
    LocalPDFDrop::discardFolder(drop->folder);
}

TEST(LocalPDFDropTargetModel, AManuscriptAloneGoesToTheDocumentHandler) {
    InstalledWaitingMainQueue queue;
    LocalPDFDropTargetModel model;
    QUrl received;
    model.setOnDocument([&](const QUrl& url) { received = url; });
    EXPECT_TRUE(model.performDrop({png, markdown, docx}));
    queue->runPending();
    EXPECT_EQ(received, markdown);
}

struct HighlightScreen : HostedQml {
    explicit HighlightScreen(LocalPDFDropTargetModel& model)
        : HostedQml("library", "LocalPDFDropTarget.qml", {{"model", QVariant::fromValue(&model)}}, {640, 420}) {}
};

TEST(LocalPDFDropTargetViews, HighlightsForPDFsAndForAManuscript) {
    IsolatedAppFolders folders;
    LocalPDFDropTargetModel model;
    model.setAcceptsDocuments(true);
    HighlightScreen screen(model);
    ASSERT_TRUE(screen.object) << screen.problems.join('\n').toStdString();
    auto* highlight = findObject(screen.object.get(), "localPDFDrop.target.highlight");
    ASSERT_TRUE(highlight);
    EXPECT_FALSE(highlight->property("visible").toBool());
    screen.object->setProperty("animatesHighlight", false);

    model.dropEntered({pdf});
    showAndSettle(*screen.window);
    EXPECT_TRUE(highlight->property("visible").toBool());
    EXPECT_EQ(screen.text("localPDFDrop.highlight.title"),
              QString::fromStdString(L10nCatalog::localizedText("local_pdf.drop.title")));
    EXPECT_FALSE(saveScreenshot(*screen.window, "local-pdf-drop-highlight").empty());

    model.dropExited();
    model.dropEntered({docx});
    showAndSettle(*screen.window);
    EXPECT_EQ(screen.text("localPDFDrop.highlight.title"),
              QString::fromStdString(L10nCatalog::localizedText("manuscript.drop.title")));
    EXPECT_EQ(screen.text("localPDFDrop.highlight.detail"),
              QString::fromStdString(L10nCatalog::localizedText("manuscript.drop.detail")));
    EXPECT_FALSE(saveScreenshot(*screen.window, "local-pdf-drop-highlight-manuscript").empty());

    const QStringList warnings = screen.problems + screen.capture.messages() + screen.engine.takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace quillar::test
