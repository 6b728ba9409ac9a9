#include "Quillar/foundation/interface/models/DesktopOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace quillar {

namespace {

DesktopOpenerFunction& replacement() {
    static DesktopOpenerFunction opener;
    return opener;
}

}  // namespace

bool openWithDesktop(const QUrl& url) {
    if (replacement()) return replacement()(url);
    return QDesktopServices::openUrl(url);
}

bool openWebLinkWithDesktop(const QUrl& url, std::function<void()> failed) {
    if (replacement()) return replacement()(url);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    // Not parented: a process object is deleted once its opener ended, and never while it runs (deleting it would
    // kill a browser the opener runs in the foreground when Quillar quits first).
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && failed) failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        if (failed) failed();
        process->deleteLater();
    });
    process->start();
    return true;
}

void setDesktopOpenerForTesting(DesktopOpenerFunction opener) { replacement() = std::move(opener); }

}  // namespace quillar
