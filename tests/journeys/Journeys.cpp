// The journeys a new user takes through Quillar, each run in its own process by tests/journeys/run-journeys.
#include "tests/journeys/Journeys.h"

#include <QFileInfo>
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

void onboardingAndTerms(JourneyDriver& d) {
    d.step("onboarding", [&] { d.waitForItem("onboarding.start"); });
    d.step("terms", [&] {
        d.click("onboarding.start");
        d.waitForItem("terms.accept");
    });
    d.step("library after terms", [&] {
        d.click("terms.agree");
        d.click("terms.accept");
        d.waitUntilGone("root.termsSheet");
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
    d.step("search cleared", [&] {
        if (QQuickItem* clear = d.find("paperSearch.clear"); clear && clear->isEnabled())
            d.click(clear);
        else {
            d.pressSequence(QKeySequence::SelectAll);
            d.pressKey(Qt::Key_Backspace);
        }
        d.pressKey(Qt::Key_Escape);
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

// A sidebar footer row opens its sheet; Escape closes it again.
void footerRow(JourneyDriver& d, const QString& step, const QString& row) {
    d.step(step, [&] {
        d.click(row);
        d.settle(500);
    });
    d.step(step + " closed", [&] {
        d.pressKey(Qt::Key_Escape);
        d.dismissPopups();
        d.settle(400);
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
        d.step("toolbar " + id, [&] {
            QQuickItem* control = d.find(name);
            if (!control || !control->isEnabled()) return;
            d.click(control);
            d.settle(400);
            returnToTheLibrary(d);
        });
    }
}

void moreMenu(JourneyDriver& d) {
    d.step("more menu", [&] { d.click("library.control.moreMenu"); });
    QStringList entries;
    for (QQuickItem* entry : d.findAll("library.menu.")) entries << entry->objectName();
    d.dismissPopups();
    d.log("more menu entries: " + entries.join(", "));
    for (const QString& name : entries) {
        d.step("more menu " + name.mid(QStringLiteral("library.menu.").size()), [&] {
            d.click("library.control.moreMenu");
            QQuickItem* entry = d.waitForItem(name);
            if (entry->isEnabled()) {
                d.click(entry);
                d.settle(500);
            }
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

void windowSizes(JourneyDriver& d) {
    d.step("narrow window", [&] { d.resizeWindow(700, 600); });
    d.step("wide window", [&] { d.resizeWindow(1400, 900); });
}

void closeAndQuit(JourneyDriver& d) {
    d.step("window closed", [&] {
        d.movePointerAway();
    });
    d.closeWindow();
}

// A fresh data home: onboarding, terms, the library and everything on it, then close.
void firstSession(JourneyDriver& d) {
    onboardingAndTerms(d);
    samplePaper(d);
    openLocalPDFChooser(d);
    search(d);
    sidebarTabsAndViews(d);
    accountAndSettings(d);
    toolbar(d);
    moreMenu(d);
    shortcuts(d);
    openLocalPDFChooser(d);
    windowSizes(d);
    closeAndQuit(d);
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
    windowSizes(d);
    closeAndQuit(d);
}

}  // namespace

void runJourney(JourneyDriver& driver, const QString& name) {
    if (name == "first-session") return firstSession(driver);
    if (name == "hand-over") return handOver(driver);
    driver.fail("no journey is named \"" + name + "\"");
}

}  // namespace quillar::journeys
