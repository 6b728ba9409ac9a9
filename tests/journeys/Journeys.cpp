// The journeys a new user takes through Quillar, each run in its own process by tests/journeys/run-journeys.
#include "tests/journeys/Journeys.h"

#include <algorithm>

#include <QColor>
#include <QSet>
#include <QQmlProperty>
#include <QFileInfo>
#include <QTest>
#include <optional>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include "tests/journeys/JourneyDriver.h"

namespace quillar::journeys {
namespace {

// One window has one library model, each with one thread per serial queue.
void expectOneLibraryModel(JourneyDriver& d) {
    for (const QString name : {"catalog.persist", "library.derived"}) {
        const int threads = JourneyDriver::threadsNamed(name);
        if (threads > 1) d.fail(QStringLiteral("%1 threads named %2: the library model was made more than once")
                                    .arg(threads)
                                    .arg(name));
    }
}

// An idle window draws nothing; a few frames allow for a last fade.
void expectIdleWindow(JourneyDriver& d, const QString& where) {
    d.movePointerAway();
    d.settle(1500);
    const int frames = d.framesWhileIdle(3);
    d.log(QStringLiteral("%1 frames in 3 idle seconds (%2)").arg(frames).arg(where));
    if (frames > 3) d.fail(QStringLiteral("the idle window drew %1 frames in 3 s (%2)").arg(frames).arg(where));
}

// Every text shown under the item (labels, text fields), in item order.
QStringList textsUnder(QQuickItem* item) {
    QStringList texts;
    if (!item || !item->isVisible()) return texts;
    const QVariant text = item->property("text");
    if (text.isValid() && !text.toString().isEmpty()) texts << text.toString();
    for (QQuickItem* child : item->childItems()) texts += textsUnder(child);
    return texts;
}

QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// One Escape closes whatever sheet, dialog or menu is open.
void expectEscapeCloses(JourneyDriver& d, const QString& what) {
    const QStringList open = d.openCovers();
    d.log(what + " shows: " + (open.isEmpty() ? QStringLiteral("no sheet or menu") : open.join(", ")));
    if (open.isEmpty()) return;
    d.pressKey(Qt::Key_Escape);
    d.settle(300);
    if (const QStringList left = d.openCovers(); !left.isEmpty())
        d.fail("Escape left " + left.join(", ") + " open (" + what + ")");
}

void backToTheLibrary(JourneyDriver& d) {
    d.click("library.reader.back");
    d.waitForItem("library.documents");
}

// After a control, menu entry or shortcut: whatever it opened closes, the reader goes back, selecting ends and
// the sidebar shows again, so the next one starts from the library as a person left it.
void returnToTheLibrary(JourneyDriver& d) {
    d.dismissPopups();
    d.pressKey(Qt::Key_Escape);
    d.settle(200);
    d.dismissPopups();
    if (d.find("library.reader.back")) backToTheLibrary(d);
    if (d.find("library.control.done")) d.click("library.control.done");
    if (!d.find("library.sidebar") && d.find("library.control.sidebarToggle")) d.click("library.control.sidebarToggle");
    if (!d.find("library.sidebar.list") && d.find("library-place.library")) d.click("library-place.library");
    d.waitForItem("library.documents");
    d.movePointerAway();
}

QStringList readerTitles(JourneyDriver& d) {
    QStringList titles;
    for (QQuickItem* row : d.findAll("library.reader.paper")) titles << row->property("text").toString();
    return titles;
}

// A point on the text item where it shows a link to an address containing `address`; none when it shows none.
std::optional<QPointF> linkPoint(QQuickItem* text, const QString& address) {
    for (qreal y = 2; y < text->height(); y += 4)
        for (qreal x = 2; x < text->width(); x += 4) {
            QString link;
            QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (link.contains(address)) return text->mapToScene(QPointF(x, y));
        }
    return std::nullopt;
}

// The web-link notice says what was not opened, with the address to copy.
void expectUnopenedLinkNotice(JourneyDriver& d, const QString& address) {
    d.waitForItem("webLinkNotice.card");
    const QString shown = d.waitForItem("webLinkNotice.address")->property("text").toString();
    if (!shown.contains(address)) d.fail("the notice offers " + shown + ", not the link's address " + address);
}

void closeUnopenedLinkNotice(JourneyDriver& d) {
    d.click("webLinkNotice.copy");
    d.click("webLinkNotice.close");
    d.waitUntilGone("webLinkNotice.card");
}

// Onboarding, then the terms as asked at a first run, with links to what is accepted.
void throughOnboarding(JourneyDriver& d) {
    d.step("onboarding", [&] { d.waitForItem("onboarding.start"); });
    d.step("terms", [&] {
        d.click("onboarding.start");
        d.waitForItem("terms.accept");
        const QString body = d.waitForItem("terms.body")->property("text").toString();
        if (body.contains("changed")) d.fail("a first run is told the terms \"have changed\": " + body);
        QQuickItem* statement = d.waitForItem("terms.statement");
        for (const QString page : {"/legal/terms", "/legal/privacy"})
            if (!linkPoint(statement, page)) d.fail("the terms sheet does not link to " + page);
    });
    d.step("terms link without a browser", [&] {
        QQuickItem* statement = d.waitForItem("terms.statement");
        const auto at = linkPoint(statement, "/legal/terms");
        QTest::mouseClick(&d.window(), Qt::LeftButton, Qt::NoModifier, at->toPoint());
        d.settle(300);
        if (d.waitForItem("terms.agree")->property("checked").toBool()) d.fail("the link ticked the box");
        // No browser runs on this display: the page cannot open, and the window says so.
        expectUnopenedLinkNotice(d, "/legal/terms");
    });
    d.step("web link notice closed", [&] { closeUnopenedLinkNotice(d); });
    d.step("terms accepted", [&] {
        d.click("terms.agree");
        d.click("terms.accept");
        d.waitUntilGone("root.termsSheet");
    });
}

void onboardingAndTerms(JourneyDriver& d) {
    throughOnboarding(d);
    d.step("library after terms", [&] {
        d.waitForItem("library.documents");
        d.waitForItem("library.sidebar");
        expectOneLibraryModel(d);
    });
    d.step("idle library", [&] { expectIdleWindow(d, "the library after onboarding"); });
}

void samplePaper(JourneyDriver& d) {
    d.step("sample paper opened", [&] {
        d.click("library.sidebar.sample");
        d.waitForItem("library.reader");
        d.settle(800);  // the sidebar folds away after the reader is pushed
    });
    d.step("sample paper closed", [&] {
        backToTheLibrary(d);
        expectIdleWindow(d, "the library after the sample paper");
    });
}

void search(JourneyDriver& d) {
    d.step("search typed", [&] {
        d.click("library-search");
        d.type("nested pages");
    });
    d.step("search submitted", [&] { d.pressKey(Qt::Key_Return); });
    d.step("search cleared by its button", [&] {
        if (QQuickItem* clear = d.find("paperSearch.clear"); clear && clear->isEnabled()) d.click(clear);
        d.movePointerAway();
    });
    d.step("search left by Escape", [&] {
        d.click("library-search");
        d.type("nested");
        d.pressKey(Qt::Key_Escape);
        QQuickItem* field = d.waitForItem("library-search");
        if (!field->property("text").toString().isEmpty()) d.fail("Escape did not clear the search field");
        if (field->hasActiveFocus()) d.fail("Escape did not leave the search field");
        d.type("x");  // typing now goes nowhere near the field
        if (!field->property("text").toString().isEmpty()) d.fail("the search field still takes keys after Escape");
        d.movePointerAway();
    });
}

// Signing in cannot run in this build: the sidebar says why, and nothing reads as still signing in.
void signInUnavailable(JourneyDriver& d) {
    d.step("sign in unavailable", [&] {
        d.click("library.sidebar.signIn");
        d.settle(500);
        const QString notice = textsUnder(d.waitForItem("library.sidebar.notice")).join(" ");
        if (!notice.contains("not available")) d.fail("the sidebar does not say why sign-in did not run: " + notice);
        const QString button = d.waitForItem("library.sidebar.signIn")->property("text").toString();
        if (button != "Sign in to Zozudu") d.fail("the sign-in button reads " + button);
    });
    d.step("account sheet after sign in", [&] {
        d.click("library.footer.account");
        d.waitForItem("accountSheet");
        const QString sheet = textsUnder(d.waitForItem("accountSheet")).join(" | ");
        if (sheet.contains(QString::fromUtf8("Signing in…"))) d.fail("the account sheet still reads: " + sheet);
    });
    d.step("account sheet closed by Escape", [&] {
        d.pressKey(Qt::Key_Escape);
        d.waitUntilGone("accountSheet", 3000);
        d.movePointerAway();
    });
}

void sidebarTabsAndViews(JourneyDriver& d) {
    d.step("across papers tab", [&] { d.click("library-place.crossPaper"); });
    d.step("library tab", [&] {
        d.click("library-place.library");
        d.waitForItem("library.sidebar.list");
    });
    QStringList rows;
    for (QQuickItem* row : d.findAll("library.sidebar.row.")) rows << row->objectName();
    for (const QString& row : rows) {
        d.step("sidebar " + row.mid(QStringLiteral("library.sidebar.row.").size()), [&] {
            if (QQuickItem* item = d.find(row); item && item->isEnabled()) d.click(item);
            d.dismissPopups();
        });
    }
}

// A sidebar footer row opens its sheet; one Escape closes it again.
void footerRow(JourneyDriver& d, const QString& step, const QString& row) {
    d.step(step, [&] {
        d.click(row);
        d.settle(500);
        if (d.openCovers().isEmpty()) d.fail(row + " opened nothing");
    });
    d.step(step + " closed", [&] {
        expectEscapeCloses(d, row);
        d.waitForItem(row);
    });
}

void accountAndSettings(JourneyDriver& d) {
    footerRow(d, "account sheet", "library.footer.account");
    footerRow(d, "settings", "library.settings");
}

// Each toolbar control once; a control that hides the sidebar is pressed again to bring it back.
void toolbar(JourneyDriver& d) {
    QStringList controls;
    for (QQuickItem* control : d.findAll("library.control.")) controls << control->objectName();
    for (const QString& name : controls) {
        const QString id = name.mid(QStringLiteral("library.control.").size());
        bool pressed = false;
        d.step("toolbar " + id, [&] {
            QQuickItem* control = d.find(name);
            if (!control || !control->isEnabled()) return;
            d.click(control);
            d.settle(400);
            pressed = true;
        });
        if (!pressed) continue;
        d.step("toolbar " + id + " closed", [&] {
            expectEscapeCloses(d, "toolbar " + id);
            returnToTheLibrary(d);
        });
    }
}

// The sort control's tip shows on hover and goes as its menu opens; the orders carry radio marks, one of them set.
void sortMenu(JourneyDriver& d) {
    d.step("sort control tip", [&] {
        d.hover(d.waitForItem("library.control.sortMenu"));
        d.settle(1000);
        if (d.visibleToolTips().isEmpty()) d.fail("the sort control shows no tip while hovered");
    });
    d.step("sort menu", [&] {
        d.click("library.control.sortMenu");  // the pointer stays on the control
        d.settle(1000);
        if (const QStringList tips = d.visibleToolTips(); !tips.isEmpty())
            d.fail("a tip stays over the open menu: " + tips.join(", "));
        const QList<QQuickItem*> orders = d.findAll("library.sort.");
        if (orders.size() < 2) d.fail("the sort menu offers fewer than two orders");
        int checked = 0;
        for (QQuickItem* order : orders) {
            auto* mark = order->property("indicator").value<QQuickItem*>();
            const QString kind = mark ? QString::fromLatin1(mark->metaObject()->className()) : QString();
            if (!kind.contains("RadioIndicator")) d.fail(order->objectName() + " shows " + kind + ", not a radio mark");
            checked += order->property("checked").toBool() ? 1 : 0;
        }
        if (checked != 1) d.fail(QStringLiteral("%1 sort orders are marked").arg(checked));
    });
    d.step("sort menu closed", [&] {
        expectEscapeCloses(d, "the sort menu");
        d.movePointerAway();
    });
}

// A disabled entry of the menus on screen is drawn in the disabled text colour, not only without a hover. False
// when they have no enabled and disabled entries to compare.
bool disabledEntriesLookDisabled(JourneyDriver& d) {
    QColor enabledColour, disabledColour;
    for (QQuickItem* entry : d.findAll(QString())) {
        if (!entry->inherits("QQuickMenuItem")) continue;
        auto* label = entry->property("contentItem").value<QQuickItem*>();
        if (!label) continue;
        const QColor colour = label->property("color").value<QColor>();
        (entry->isEnabled() ? enabledColour : disabledColour) = colour;
    }
    if (!enabledColour.isValid() || !disabledColour.isValid()) return false;
    d.log("menu text: enabled " + enabledColour.name() + ", disabled " + disabledColour.name());
    if (enabledColour == disabledColour) d.fail("disabled menu entries look like enabled ones");
    return true;
}

void moreMenu(JourneyDriver& d) {
    d.step("more menu", [&] {
        d.click("library.control.moreMenu");
        d.settle(300);
        // Signed out, the sync submenu's entry is disabled, and looks it.
        if (!disabledEntriesLookDisabled(d)) d.fail("the more menu showed no disabled entry beside an enabled one");
    });
    QStringList entries;
    for (QQuickItem* entry : d.findAll("library.menu.")) entries << entry->objectName();
    d.dismissPopups();
    d.log("more menu entries: " + entries.join(", "));
    for (const QString& name : entries) {
        const QString id = name.mid(QStringLiteral("library.menu.").size());
        bool chosen = false;
        d.step("more menu " + id, [&] {
            d.click("library.control.moreMenu");
            QQuickItem* entry = d.waitForItem(name);
            if (entry->isEnabled()) {
                d.click(entry);
                d.settle(500);
                chosen = true;
            }
        });
        d.step("more menu " + id + " closed", [&] {
            if (chosen) expectEscapeCloses(d, name);
            returnToTheLibrary(d);
        });
    }
}

// Every library shortcut by its first chord, each undone by Escape (and the reader closed) before the next.
void shortcuts(JourneyDriver& d) {
    QList<QPair<QString, QKeySequence>> chords;
    for (QObject* shortcut : d.findObjects("library.shortcut.")) {
        if (!shortcut->property("enabled").toBool()) continue;
        const QVariantList sequences = shortcut->property("sequences").toList();
        if (sequences.isEmpty()) continue;
        const QKeySequence chord(sequences.first().toString());
        if (!chord.isEmpty()) chords.append({shortcut->objectName(), chord});
    }
    if (chords.isEmpty()) d.fail("the library has no shortcuts");
    for (const auto& [name, chord] : chords) {
        d.step("shortcut " + chord.toString(QKeySequence::PortableText), [&] {
            d.log(name);
            d.pressSequence(chord);
            d.settle(500);
            returnToTheLibrary(d);
        });
    }
}

void openLocalPDFChooser(JourneyDriver& d) {
    d.step("open local PDF chooser", [&] {
        d.click("localPDFSidebar.open");
        d.settle(800);
        if (!d.hasOpenPopup()) d.fail("the file chooser did not open");
    });
    d.step("open local PDF chooser closed", [&] {
        d.dismissPopups();
        d.pressKey(Qt::Key_Escape);
        d.settle(300);
        d.waitForItem("library.documents");
    });
}

// Every toolbar control lies whole inside the toolbar and the window, none over another, the sidebar toggle
// among them; the search field keeps some room.
void expectWholeToolbar(JourneyDriver& d, const QString& where) {
    QQuickItem* toolbar = d.waitForItem("library.toolbar");
    QList<QRectF> bars{sceneRect(toolbar).adjusted(-0.5, -0.5, 0.5, 0.5)};
    if (QQuickItem* bulkBar = d.find("library.bulkBar")) bars << sceneRect(bulkBar).adjusted(-0.5, -0.5, 0.5, 0.5);
    const QRectF window(0, 0, d.window().width(), d.window().height());
    QList<QPair<QString, QRectF>> placed;
    for (QQuickItem* control : d.findAll("library.control.")) {
        const QRectF at = sceneRect(control);
        const bool onABar = std::any_of(bars.begin(), bars.end(), [&](const QRectF& bar) { return bar.contains(at); });
        if (at.width() < 8 || !onABar || !window.contains(at))
            d.fail(control->objectName() + " is cut off or outside its bar " + where);
        for (const auto& [other, rect] : placed)
            if (rect.intersected(at).width() > 1) d.fail(control->objectName() + " lies over " + other + " " + where);
        placed.append({control->objectName(), at});
    }
    if (!d.find("library.control.sidebarToggle")) d.fail("the sidebar toggle is gone " + where);
    // While selecting, Done takes the place of the trailing controls.
    if (!d.find("library.control.moreMenu") && !d.find("library.control.done")) d.fail("the more menu is gone " + where);
    QQuickItem* search = d.waitForItem("library-search");
    const QRectF field = sceneRect(search);
    if (field.width() < 40 || !window.contains(field)) d.fail("the search field has no room " + where);
}

// The sidebar's rows stay above its footer (the account and settings rows) and inside the window.
void expectSidebarAboveItsFooter(JourneyDriver& d, const QString& where) {
    QQuickItem* sidebar = d.find("library.sidebar");
    if (!sidebar) return;  // hidden by its toggle
    QQuickItem* list = d.find("library.sidebar.list");
    QQuickItem* account = d.find("library.footer.account");
    if (!list || !account) return;
    const QRectF rows = sceneRect(list);
    if (rows.bottom() > sceneRect(account).top() + 0.5) d.fail("the sidebar's rows run under the account row " + where);
    if (!list->property("clip").toBool()) d.fail("the sidebar's rows are not clipped to their place " + where);
    if (sceneRect(sidebar).bottom() > d.window().height() + 0.5) d.fail("the sidebar runs past the window " + where);
}

void windowSizes(JourneyDriver& d) {
    const QList<QPair<int, int>> sizes = {{640, 480}, {1000, 700}, {1400, 900}};
    for (const auto& [appearance, name] : QList<QPair<int, QString>>{{1, "light"}, {2, "dark"}}) {
        d.setAppearance(appearance);
        for (const auto& [width, height] : sizes) {
            const QString where = QStringLiteral("at %1 × %2, %3").arg(width).arg(height).arg(name);
            d.step(QStringLiteral("window %1x%2 %3").arg(width).arg(height).arg(name), [&] {
                d.resizeWindow(width, height);
                d.movePointerAway();
                expectWholeToolbar(d, where);
                expectSidebarAboveItsFooter(d, where);
            });
        }
        // Selecting at the smallest size: the bulk bar's controls are all reachable too.
        d.step("window 640x480 " + name + " selecting", [&] {
            d.resizeWindow(640, 480);
            d.click("library.control.moreMenu");
            d.click("library.menu.select");
            d.waitForItem("library.bulkBar");
            d.movePointerAway();
            expectWholeToolbar(d, "while selecting at 640 × 480, " + name);
            // Nothing is selected yet: the actions on the selection are disabled and drawn so.
            QSet<QRgb> enabledColours, disabledColours;
            for (QQuickItem* control : d.findAll("library.control.")) {
                const QColor colour = QQmlProperty::read(control, QStringLiteral("icon.color")).value<QColor>();
                (control->isEnabled() ? enabledColours : disabledColours).insert(colour.rgba());
            }
            if (disabledColours.isEmpty()) d.fail("no bulk action is disabled with nothing selected");
            for (QRgb colour : disabledColours)
                if (enabledColours.contains(colour))
                    d.fail("a disabled bulk action is drawn like an enabled control (" + QColor(colour).name() + ")");
        });
        d.step("window 640x480 " + name + " selecting done", [&] {
            d.click("library.control.done");
            d.waitUntilGone("library.bulkBar");
        });
    }
    d.setAppearance(0);
    d.resizeWindow(1100, 760);
}

void closeAndQuit(JourneyDriver& d) {
    d.step("window closed", [&] {
        d.movePointerAway();
    });
    d.closeWindow();
}

// Ctrl+Q quits and Ctrl+W closes the window, both through the quit guard.
void quitByKeys(JourneyDriver& d, const QKeySequence& keys) {
    d.step("quit by " + keys.toString(QKeySequence::PortableText), [&] { d.movePointerAway(); });
    d.quitWith(keys);
}

// A fresh data home: onboarding, terms, the library and everything on it, then quit by Ctrl+Q.
void firstSession(JourneyDriver& d) {
    onboardingAndTerms(d);
    samplePaper(d);
    openLocalPDFChooser(d);
    search(d);
    signInUnavailable(d);
    sidebarTabsAndViews(d);
    accountAndSettings(d);
    toolbar(d);
    sortMenu(d);
    moreMenu(d);
    shortcuts(d);
    openLocalPDFChooser(d);
    windowSizes(d);
    quitByKeys(d, QKeySequence(QStringLiteral("Ctrl+Q")));
}

// Started with a PDF on the command line: it opens; a second launch hands over another one while this runs.
void handOver(JourneyDriver& d) {
    const QString second = qEnvironmentVariable("QUILLAR_JOURNEY_SECOND_PDF");
    if (second.isEmpty()) d.fail("QUILLAR_JOURNEY_SECOND_PDF names no PDF");
    d.step("PDF from the command line", [&] {
        d.waitForItem("library.reader", 20000);
        d.log("reading: " + readerTitles(d).join(" | "));
    });
    d.step("back to the library", [&] { backToTheLibrary(d); });
    d.step("PDF from a second launch", [&] {
        const int exitCode = d.runSecondLaunch({second});
        if (exitCode != 0) d.fail(QStringLiteral("the second launch ended with %1").arg(exitCode));
        d.waitForItem("library.reader", 20000);
        d.log("reading: " + readerTitles(d).join(" | "));
        expectOneLibraryModel(d);
    });
    d.step("back to the library again", [&] { backToTheLibrary(d); });
    d.step("PDF from a launch without a session bus", [&] {
        // It finds no bus to hand over on, so it meets this instance at its lock in the runtime folder.
        const int exitCode = d.runSecondLaunch({second}, 20000, {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}});
        if (exitCode != 0) d.fail(QStringLiteral("the launch without a bus ended with %1").arg(exitCode));
        d.waitForItem("library.reader", 20000);
        expectOneLibraryModel(d);
    });
    d.step("back to the library once more", [&] { backToTheLibrary(d); });
    closeAndQuit(d);
}

// The paper named on the command line opens once the library is ready (after the terms at a first start).
void expectCommandLinePaper(JourneyDriver& d, const QString& step) {
    d.step(step, [&] {
        d.waitForItem("library.reader", 20000);
        const QStringList titles = readerTitles(d);
        d.log("reading: " + titles.join(" | "));
        if (titles.isEmpty()) d.fail("the reader shows no paper");
        expectOneLibraryModel(d);
    });
}

// A first start with a PDF on the command line: onboarding and the terms first, then the paper; Ctrl+W closes.
void firstStartWithPDF(JourneyDriver& d) {
    throughOnboarding(d);
    expectCommandLinePaper(d, "PDF from the command line after the terms");
    d.step("back to the library", [&] { backToTheLibrary(d); });
    quitByKeys(d, QKeySequence(QStringLiteral("Ctrl+W")));
}

// Without a session bus: a first start with a PDF; later launches, with and without a bus, hand theirs over to
// this window instead of opening a second one.
void noBusFirstStart(JourneyDriver& d) {
    const QString second = qEnvironmentVariable("QUILLAR_JOURNEY_SECOND_PDF");
    throughOnboarding(d);
    expectCommandLinePaper(d, "PDF from the command line without a bus");
    d.step("back to the library", [&] { backToTheLibrary(d); });
    d.step("PDF from a second launch without a bus", [&] {
        const int exitCode = d.runSecondLaunch({second});
        if (exitCode != 0) d.fail(QStringLiteral("the second launch ended with %1").arg(exitCode));
        d.waitForItem("library.reader", 20000);
        expectOneLibraryModel(d);
    });
    d.step("back to the library again", [&] { backToTheLibrary(d); });
    const QString bus = qEnvironmentVariable("QUILLAR_JOURNEY_BUS_ADDRESS");
    if (!bus.isEmpty()) {
        d.step("PDF from a launch with a session bus", [&] {
            const int exitCode = d.runSecondLaunch({second}, 20000, {{"DBUS_SESSION_BUS_ADDRESS", bus}});
            if (exitCode != 0) d.fail(QStringLiteral("the launch with a bus ended with %1").arg(exitCode));
            d.waitForItem("library.reader", 20000);
            expectOneLibraryModel(d);
        });
        d.step("back to the library once more", [&] { backToTheLibrary(d); });
    }
    quitByKeys(d, QKeySequence(QStringLiteral("Ctrl+Q")));
}

// Without a session bus, a later start: the PDF opens at once; a launch without files only brings the window back.
void noBusLaterStart(JourneyDriver& d) {
    expectCommandLinePaper(d, "PDF from the command line at a later start");
    d.step("back to the library", [&] { backToTheLibrary(d); });
    d.step("a launch without files", [&] {
        const int exitCode = d.runSecondLaunch({});
        if (exitCode != 0) d.fail(QStringLiteral("the launch ended with %1").arg(exitCode));
        d.settle(500);
        d.waitForItem("library.documents");
        expectOneLibraryModel(d);
    });
    quitByKeys(d, QKeySequence(QStringLiteral("Ctrl+W")));
}

}  // namespace

void runJourney(JourneyDriver& driver, const QString& name) {
    if (name == "first-session") return firstSession(driver);
    if (name == "hand-over") return handOver(driver);
    if (name == "first-start-with-pdf") return firstStartWithPDF(driver);
    if (name == "no-bus-first-start") return noBusFirstStart(driver);
    if (name == "no-bus-later-start") return noBusLaterStart(driver);
    driver.fail("no journey is named \"" + name + "\"");
}

}  // namespace quillar::journeys
