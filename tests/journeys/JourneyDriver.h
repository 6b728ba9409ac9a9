#pragma once
// Walks a journey through the application's one window the way a person does: finds items by objectName, presses
// them with real input events at their place on screen, types and presses keys, resizes the window, saves a
// screenshot of the display after each step. A journey fails on a QML warning, on a window that stops drawing,
// on a main thread that stops answering (a watchdog thread aborts the process), and on a close that does not end
// the process within the quit guard's 30 seconds.
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <stdexcept>

class QQuickItem;
class QQuickWindow;

namespace quillar::journeys {

class JourneyFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JourneyDriver : public QObject {
    Q_OBJECT

public:
    using Runner = std::function<void(JourneyDriver&, const QString& journey)>;

    // Makes the driver (the application deletes it as it ends) and runs `runner` once the event loop has started.
    static JourneyDriver* start(const QString& journey, Runner runner);
    ~JourneyDriver() override;

    // One named step: runs `body`, fails on any QML warning it caused, waits for a fresh frame and saves a
    // screenshot named after the step.
    void step(const QString& name, const std::function<void()>& body);
    [[noreturn]] void fail(const QString& why);
    void log(const QString& line) const;

    QQuickWindow& window();
    // The first item with this objectName that is visible on screen; null when there is none.
    QQuickItem* find(const QString& objectName);
    // Visible items whose objectName starts with `prefix`, in the window's item order.
    QList<QQuickItem*> findAll(const QString& prefix);
    // Objects, shown or not and items or not (shortcuts, menus), whose objectName starts with `prefix`.
    QList<QObject*> findObjects(const QString& prefix);
    QQuickItem* waitForItem(const QString& objectName, int milliseconds = 10000);
    void waitUntilGone(const QString& objectName, int milliseconds = 10000);
    void waitFor(const std::function<bool()>& condition, const QString& what, int milliseconds = 10000);
    // Lets the event loop run for a while (animations end, timers fire).
    void settle(int milliseconds = 400);

    void click(const QString& objectName);
    void click(QQuickItem* item);
    // The pointer leaves the window's controls, so that no hover or tool tip keeps drawing.
    void movePointerAway();
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressSequence(const QKeySequence& sequence);
    void type(const QString& text);
    // Escape until no popup is open (at most `times` presses).
    void dismissPopups(int times = 3);
    bool hasOpenPopup();
    void resizeWindow(int width, int height);

    void saveScreenshot(const QString& name);
    void expectFreshFrame();
    // Frames drawn while nothing happens for `seconds`; an idle window draws none.
    int framesWhileIdle(int seconds);
    // Threads of the named serial queue that this process runs.
    static int threadsNamed(const QString& name);

    // Runs a second launch of the same program with `arguments` (without this agent) and waits for it to end;
    // `environment` adds to (or, with an empty value, removes from) the launch's environment.
    int runSecondLaunch(const QStringList& arguments, int milliseconds = 20000,
                        const QList<QPair<QString, QString>>& environment = {});
    // Closes the window as its close button does; from then on the process must end within 30 seconds.
    void closeWindow();
    // Presses the keys that quit or close; from then on the process must end within 30 seconds.
    void quitWith(const QKeySequence& sequence);

    // Sets the app appearance (0 system, 1 light, 2 dark) as the settings would.
    void setAppearance(int preference);
    // Evaluates a QML expression in the scope of the window's root object (its imports apply).
    QVariant evaluate(const QString& expression);
    // Sheets, dialogs and menus on screen now: shown items whose objectName ends in "Cover" or "Sheet", and open
    // popups (by objectName, or class name when unnamed).
    QStringList openCovers();
    // The tool tips on screen now, by their text.
    QStringList visibleToolTips();
    // Moves the pointer onto the item's centre and leaves it there.
    void hover(QQuickItem* item);

private:
    explicit JourneyDriver(QString journey, Runner runner);
    void run();

    QString journey_;
    Runner runner_;
    QString currentStep_;
    int stepNumber_ = 0;
    QString shotsFolder_;
    QPointer<QQuickWindow> window_;
    std::atomic<int> frames_{0};
};

}  // namespace quillar::journeys
