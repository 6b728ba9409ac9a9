#include "tests/journeys/JourneyDriver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace quillar::journeys {
namespace {

// The texts of QML warnings that fail a journey.
const QStringList qmlWarningMarks = {"TypeError",       "ReferenceError", "Binding loop", "Cannot read property",
                                     "is not a type",   "Unable to assign", "Cannot assign", "Required property",
                                     "Layout polish loop", "recursive rearrange"};

QtMessageHandler previousHandler = nullptr;
QStringList* warnings = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (warnings && type != QtDebugMsg && type != QtInfoMsg) {
        for (const QString& mark : qmlWarningMarks) {
            if (message.contains(mark)) {
                warnings->append(message);
                break;
            }
        }
    }
    if (previousHandler) previousHandler(type, context, message);
}

std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A watchdog on a thread of its own: the main thread beats while its event loop runs; ten silent seconds are a
// hang, and after the window closed the process has 30 seconds to end.
std::atomic<std::int64_t> lastBeat{0};
std::atomic<std::int64_t> quitDeadline{0};
std::atomic<bool> beatsWatched{true};

void printLine(const QString& line) {
    std::fprintf(stderr, "journey: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void startWatchdog() {
    lastBeat = nowMilliseconds();
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const auto now = nowMilliseconds();
            if (beatsWatched && now - lastBeat > 10000) {
                printLine("FAILED: the main thread has not answered for 10 s (a hang)");
                std::abort();
            }
            if (const auto deadline = quitDeadline.load(); deadline > 0 && now > deadline) {
                printLine("FAILED: Quillar was still running 30 s after its window closed");
                std::_Exit(4);
            }
        }
    }).detach();
}

QString shotName(int number, const QString& name) {
    QString safe;
    for (QChar c : name) safe += c.isLetterOrNumber() ? c.toLower() : QChar('-');
    return QStringLiteral("%1-%2.png").arg(number, 2, 10, QChar('0')).arg(safe);
}

void collectObjects(QQuickItem* item, QList<QObject*>& into) {
    if (!item) return;
    into.append(item);
    for (QObject* child : item->children())
        if (!qobject_cast<QQuickItem*>(child)) into.append(child);
    for (QQuickItem* child : item->childItems()) collectObjects(child, into);
}

void collectItems(QQuickItem* item, QList<QQuickItem*>& into) {
    if (!item || !item->isVisible()) return;
    into.append(item);
    for (QQuickItem* child : item->childItems()) collectItems(child, into);
}

}  // namespace

JourneyDriver* JourneyDriver::start(const QString& journey, Runner runner) {
    // The application keeps what a generic plugin made and deletes it as it ends: no parent here.
    return new JourneyDriver(journey, std::move(runner));
}

JourneyDriver::JourneyDriver(QString journey, Runner runner) : journey_(std::move(journey)), runner_(std::move(runner)) {
    shotsFolder_ = qEnvironmentVariable("QUILLAR_JOURNEY_SHOTS", QDir::tempPath() + "/quillar-journeys");
    QDir().mkpath(shotsFolder_);
    warnings = new QStringList;
    previousHandler = qInstallMessageHandler(recordMessage);
    startWatchdog();
    auto* beat = new QTimer(this);
    connect(beat, &QTimer::timeout, this, [] { lastBeat = nowMilliseconds(); });
    beat->start(200);
    QTimer::singleShot(0, this, &JourneyDriver::run);
}

JourneyDriver::~JourneyDriver() {
    if (const auto deadline = quitDeadline.load(); deadline > 0)
        printLine(QStringLiteral("the application ended %1 ms after its window closed")
                      .arg(nowMilliseconds() - (deadline - 30000)));
}

void JourneyDriver::run() {
    log("journey " + journey_ + " starts");
    try {
        waitFor([this] { return QGuiApplication::topLevelWindows().size() > 0; }, "the window");
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(w)) window_ = quick;
        if (!window_) fail("the application has no Qt Quick window");
        connect(window_, &QQuickWindow::frameSwapped, this, [this] { ++frames_; }, Qt::DirectConnection);
        waitFor([this] { return window_->isExposed(); }, "the window on screen");
        runner_(*this, journey_);
        log("all steps of " + journey_ + " passed");
    } catch (const JourneyFailure& failure) {
        printLine(QStringLiteral("FAILED in step \"%1\": %2").arg(currentStep_, QString::fromUtf8(failure.what())));
        if (window_) saveScreenshot("failed");
        std::fflush(stderr);
        std::_Exit(1);
    }
}

void JourneyDriver::log(const QString& line) const { printLine(line); }

void JourneyDriver::fail(const QString& why) { throw JourneyFailure(why.toStdString()); }

void JourneyDriver::step(const QString& name, const std::function<void()>& body) {
    currentStep_ = name;
    ++stepNumber_;
    log(QStringLiteral("step %1: %2").arg(stepNumber_).arg(name));
    body();
    settle(200);
    if (!warnings->isEmpty()) fail("QML warning: " + warnings->join(" | "));
    expectFreshFrame();
    saveScreenshot(name);
}

QQuickWindow& JourneyDriver::window() {
    if (!window_) fail("the window is gone");
    return *window_;
}

QList<QQuickItem*> JourneyDriver::findAll(const QString& prefix) {
    QList<QQuickItem*> items;
    collectItems(window().contentItem(), items);
    QList<QQuickItem*> named;
    for (QQuickItem* item : items)
        if (item->objectName().startsWith(prefix)) named.append(item);
    return named;
}

QList<QObject*> JourneyDriver::findObjects(const QString& prefix) {
    QList<QObject*> objects;
    collectObjects(window().contentItem(), objects);
    QList<QObject*> named;
    for (QObject* object : objects)
        if (object->objectName().startsWith(prefix)) named.append(object);
    return named;
}

QQuickItem* JourneyDriver::find(const QString& objectName) {
    for (QQuickItem* item : findAll(objectName))
        if (item->objectName() == objectName) return item;
    return nullptr;
}

QQuickItem* JourneyDriver::waitForItem(const QString& objectName, int milliseconds) {
    QQuickItem* found = nullptr;
    waitFor([&] { return (found = find(objectName)) != nullptr; }, "\"" + objectName + "\" on screen", milliseconds);
    return found;
}

void JourneyDriver::waitUntilGone(const QString& objectName, int milliseconds) {
    waitFor([&] { return find(objectName) == nullptr; }, "\"" + objectName + "\" to leave the screen", milliseconds);
}

void JourneyDriver::waitFor(const std::function<bool()>& condition, const QString& what, int milliseconds) {
    if (!QTest::qWaitFor(condition, milliseconds)) fail("waited " + QString::number(milliseconds) + " ms for " + what);
}

void JourneyDriver::settle(int milliseconds) { QTest::qWait(milliseconds); }

void JourneyDriver::click(const QString& objectName) { click(waitForItem(objectName)); }

void JourneyDriver::click(QQuickItem* item) {
    if (!item) fail("nothing to press");
    if (!item->isEnabled()) fail("\"" + item->objectName() + "\" is disabled");
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QRectF inside(QPointF(0, 0), QSizeF(window().width(), window().height()));
    if (item->width() <= 0 || item->height() <= 0 || !inside.contains(centre))
        fail("\"" + item->objectName() + "\" is not on screen to be pressed");
    QTest::mouseMove(&window(), centre.toPoint());
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle(150);
}

void JourneyDriver::movePointerAway() {
    QTest::mouseMove(&window(), QPoint(window().width() - 2, window().height() - 2));
}

void JourneyDriver::pressKey(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&window(), static_cast<Qt::Key>(key), modifiers);
    settle(150);
}

void JourneyDriver::pressSequence(const QKeySequence& sequence) {
    QTest::keySequence(&window(), sequence);
    settle(150);
}

void JourneyDriver::type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(&window(), c.toLatin1());
    settle(150);
}

bool JourneyDriver::hasOpenPopup() {
    QList<QObject*> objects = window().contentItem()->findChildren<QObject*>();
    objects += window().findChildren<QObject*>();
    for (QObject* object : objects)
        if (object->inherits("QQuickPopup") && object->property("opened").toBool()) return true;
    return false;
}

void JourneyDriver::dismissPopups(int times) {
    for (int i = 0; i < times && hasOpenPopup(); ++i) {
        pressKey(Qt::Key_Escape);
        settle(300);
    }
}

void JourneyDriver::resizeWindow(int width, int height) {
    window().resize(width, height);
    waitFor([&] { return window().width() == width && window().height() == height; },
            QStringLiteral("the window at %1 × %2").arg(width).arg(height));
    settle(400);
}

void JourneyDriver::saveScreenshot(const QString& name) {
    QScreen* screen = window().screen();
    if (!screen) return;
    // The whole display, as a person sees it: dialogs that open as windows of their own show too.
    const QPixmap pixels = screen->grabWindow(0);
    const QString path = shotsFolder_ + "/" + journey_ + "-" + shotName(stepNumber_, name);
    if (!pixels.save(path)) log("could not save the screenshot " + path);
}

void JourneyDriver::expectFreshFrame() {
    const int before = frames_;
    window().update();
    waitFor([&] { return frames_ > before; }, "a new frame (the window stopped drawing)", 10000);
}

int JourneyDriver::framesWhileIdle(int seconds) {
    const int before = frames_;
    settle(seconds * 1000);
    return frames_ - before;
}

int JourneyDriver::threadsNamed(const QString& name) {
    int count = 0;
    const QDir tasks("/proc/self/task");
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name) ++count;
    }
    return count;
}

int JourneyDriver::runSecondLaunch(const QStringList& arguments, int milliseconds,
                                   const QList<QPair<QString, QString>>& changes) {
    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_GENERIC_PLUGINS");
    for (const auto& [name, value] : changes) {
        if (value.isEmpty()) environment.remove(name);
        else environment.insert(name, value);
    }
    launch.setProcessEnvironment(environment);
    launch.setProcessChannelMode(QProcess::ForwardedChannels);
    launch.start(QCoreApplication::applicationFilePath(), arguments);
    if (!launch.waitForStarted(5000)) fail("the second launch did not start");
    // This process answers the hand-over on its main thread: keep its event loop running meanwhile.
    waitFor([&] { return launch.state() == QProcess::NotRunning; }, "the second launch to end", milliseconds);
    if (launch.exitStatus() != QProcess::NormalExit) fail("the second launch crashed");
    return launch.exitCode();
}

void JourneyDriver::closeWindow() {
    log("closing the window; Quillar must end within 30 s");
    beatsWatched = false;  // quitting may take the main thread for a while; the deadline watches it now
    quitDeadline = nowMilliseconds() + 30000;
    window().close();
}

void JourneyDriver::quitWith(const QKeySequence& sequence) {
    log("pressing " + sequence.toString(QKeySequence::PortableText) + "; Quillar must end within 30 s");
    beatsWatched = false;
    quitDeadline = nowMilliseconds() + 30000;
    QTest::keySequence(&window(), sequence);
    // The window goes at once; the process follows once the quit guard lets it.
    waitFor([this] { return !window().isVisible(); }, "the window to close after " +
                                                         sequence.toString(QKeySequence::PortableText), 5000);
}

QVariant JourneyDriver::evaluate(const QString& expression) {
    // The window is the root object of the application's main QML file.
    QQmlContext* context = qmlContext(&window());
    if (!context) fail("the window was not made from QML");
    QQmlExpression evaluation(context, &window(), expression);
    const QVariant result = evaluation.evaluate();
    if (evaluation.hasError()) fail("could not evaluate " + expression + ": " + evaluation.error().toString());
    return result;
}

void JourneyDriver::setAppearance(int preference) {
    evaluate(QStringLiteral("AppAppearanceStore.preference = %1").arg(preference));
    settle(500);
}

QStringList JourneyDriver::openCovers() {
    QStringList open;
    for (QQuickItem* item : findAll(QString())) {
        const QString name = item->objectName();
        if ((name.endsWith("Cover") || name.endsWith("Sheet") || name == "webLinkNotice") && item->isVisible())
            open << name;
    }
    QList<QObject*> objects = window().contentItem()->findChildren<QObject*>();
    objects += window().findChildren<QObject*>();
    for (QObject* object : objects)
        if (object->inherits("QQuickPopup") && !object->inherits("QQuickToolTip") && object->property("opened").toBool())
            open << (object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                    : object->objectName());
    open.removeDuplicates();
    return open;
}

QStringList JourneyDriver::visibleToolTips() {
    // The attached tips share one tool tip that belongs to no item; its drawn item lies in the window's overlay,
    // beside the content.
    QQuickItem* root = window().contentItem();
    while (root->parentItem()) root = root->parentItem();
    QList<QQuickItem*> items;
    collectItems(root, items);
    QStringList tips;
    for (QQuickItem* item : items) {
        QObject* popup = item->parent();
        if (item->inherits("QQuickPopupItem") && popup && popup->inherits("QQuickToolTip") &&
            popup->property("visible").toBool())
            tips << popup->property("text").toString();
    }
    tips.removeDuplicates();
    return tips;
}

void JourneyDriver::hover(QQuickItem* item) {
    if (!item) fail("nothing to hover");
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseMove(&window(), centre.toPoint());
}

}  // namespace quillar::journeys
