// Overlay hosts and the floating layer: hosts are asked for as pages appear and told as they leave, sit over their
// page in its points, take only the input their items accept, and keep taking it while the pages' own interaction is
// off; the floating layer lies over pages and hosts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <map>

#include "Quillar/reader/pdfpane/views/PDFPageOverlayProvider.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::test;

namespace {

// Takes presses of the primary button, and counts them.
class PressTarget : public QQuickItem {
public:
    int presses = 0;
    PressTarget() { setAcceptedMouseButtons(Qt::LeftButton); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

struct RecordingProvider : PDFPageOverlayProvider {
    std::map<int, std::unique_ptr<QQuickItem>> hosts;
    std::vector<int> asked, ended;
    // A press target over page space (400…500, 600…650) on the first page.
    PressTarget* target = nullptr;

    QQuickItem* overlayForPage(int page) override {
        asked.push_back(page);
        auto& host = hosts[page];
        if (!host) {
            host = std::make_unique<QQuickItem>();
            if (page == 0) {
                target = new PressTarget;
                target->setParentItem(host.get());
                target->setParent(host.get());
                target->setPosition({400, 792 - 650});
                target->setSize({100, 50});
            }
        }
        return host.get();
    }
    void willEndDisplaying(QQuickItem* host, int page) override {
        ended.push_back(page);
        EXPECT_EQ(host, hosts[page].get());
    }
};

}  // namespace

TEST(PDFPaneItemOverlays, HostsComeAndGoWithTheirPagesAndLieOverThem) {
    RecordingProvider provider;
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(3));
    w.pane->setOverlayProvider(&provider);
    w.grab();
    EXPECT_EQ(provider.asked, std::vector<int>{0});
    QQuickItem* first = w.pane->overlayHost(0);
    ASSERT_EQ(first, provider.hosts[0].get());
    // In the page's points: its corners are the page's corners on screen.
    EXPECT_EQ(first->size(), QSizeF(612, 792));
    const QPointF topLeft = first->mapToScene({0, 0}), bottomRight = first->mapToScene({612, 792});
    EXPECT_LT((topLeft - w.at({0, 792}, 0)).manhattanLength(), 0.01);
    EXPECT_LT((bottomRight - w.at({612, 0}, 0)).manhattanLength(), 0.01);

    // Scrolling brings the second page in, then takes the first away.
    w.pane->setContentOffset({0, 800});
    w.grab();
    EXPECT_EQ(provider.asked, (std::vector<int>{0, 1}));
    EXPECT_TRUE(provider.ended.empty());
    w.pane->setContentOffset({0, 1100});
    w.grab();
    EXPECT_EQ(provider.ended, std::vector<int>{0});
    EXPECT_EQ(first->parentItem(), nullptr);  // out of the scene, still the provider's
    EXPECT_EQ(w.pane->overlayHost(0), nullptr);

    // A reload tells every shown host it ends and asks again for the pages on show.
    provider.asked.clear();
    w.pane->reloadOverlays();
    w.grab();
    EXPECT_EQ(provider.ended, (std::vector<int>{0, 1}));
    EXPECT_EQ(provider.asked, std::vector<int>{1});
    w.pane->setOverlayProvider(nullptr);
    EXPECT_EQ(provider.ended, (std::vector<int>{0, 1, 1}));
}

TEST(PDFPaneItemOverlays, AHostTakesOnlyWhatItsItemsAcceptAndKeepsItWithoutPageInteraction) {
    RecordingProvider provider;
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1));
    w.pane->setOverlayProvider(&provider);
    w.grab();
    ASSERT_TRUE(provider.target);
    // On the host's item the press is the item's; beside it, the page's.
    w.click(w.at({450, 625}, 0));
    EXPECT_EQ(provider.target->presses, 1);
    EXPECT_FALSE(w.pane->hasSelection());
    w.doubleClick(w.at({126, 665}, 0));
    EXPECT_EQ(w.pane->selectedText(), QStringLiteral("bravo"));

    w.pane->clearSelection();
    w.pane->setPageInteractionEnabled(false);
    w.doubleClick(w.at({126, 665}, 0));
    w.click(w.at({126, 665}, 0), Qt::RightButton);
    EXPECT_FALSE(w.pane->hasSelection());
    w.click(w.at({450, 625}, 0));
    EXPECT_EQ(provider.target->presses, 2);
    // Scrolling is not page interaction.
    w.wheel({400, 300}, {0, -120});
    EXPECT_GT(w.pane->contentOffset().y(), 0);
}

TEST(PDFPaneItemOverlays, TheFloatingLayerLiesOverPagesAndHosts) {
    RecordingProvider provider;
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1));
    w.pane->setOverlayProvider(&provider);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: 'red'; width: 60; height: 40 }", QUrl());
    std::unique_ptr<QQuickItem> underneath(qobject_cast<QQuickItem*>(component.create()));
    std::unique_ptr<QQuickItem> floating(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(underneath && floating);
    w.grab();
    // A blue rectangle in the first page's host, a red one in the floating layer at z 9000 partly over it.
    underneath->setProperty("color", QColor(Qt::blue));
    underneath->setParentItem(provider.hosts[0].get());
    underneath->setPosition({100, 100});
    floating->setParentItem(w.pane->floatingLayer());
    floating->setZ(9000);
    const QPointF hostCorner = provider.hosts[0]->mapToScene({100, 100});
    floating->setPosition(w.pane->floatingLayer()->mapFromScene(hostCorner + QPointF(20, 20)));
    EXPECT_EQ(w.pane->floatingLayer()->size(), w.pane->size());
    const QImage image = w.grab();
    EXPECT_EQ(pixel(image, hostCorner + QPointF(5, 5)), QColor(Qt::blue));
    EXPECT_EQ(pixel(image, hostCorner + QPointF(30, 30)), QColor(Qt::red));
    floating.reset();
    underneath.reset();
}
