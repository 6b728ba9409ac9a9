// Every Qt QML module the application needs, with the modules those modules need in turn, belongs to a Debian
// package that scripts/packages.txt installs: a module that is missing on a fresh machine fails only when its
// screen opens (Qt Quick's own file dialog crashed that way without the folder-list module).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <memory>

namespace quillar {
namespace {

// Modules Qt loads at run time without an import line: the dialogs' own implementation and the style set at start.
const std::map<QString, QStringList> loadedAtRunTime = {
    {"QtQuick.Dialogs", {"QtQuick.Dialogs.quickimpl"}},
    {"QtQuick.Controls", {"QtQuick.Controls.Fusion", "QtQuick.Controls.Fusion.impl"}},
};

QStringList importsOfQmlFile(const QString& path) {
    static const QRegularExpression importLine(R"(^\s*import\s+([A-Za-z][\w.]*))",
                                               QRegularExpression::MultilineOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList modules;
    auto matches = importLine.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) modules << matches.next().captured(1);
    return modules;
}

QString moduleFolder(const QString& module) {
    return QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + "/" + QString(module).replace('.', '/');
}

// What a module needs: its qmldir's depends and import lines, and the imports of its QML files (not of the
// modules nested in its folder, which have a qmldir of their own).
QStringList needsOfModule(const QString& folder) {
    QStringList needs;
    QFile qmldir(folder + "/qmldir");
    if (qmldir.open(QIODevice::ReadOnly)) {
        QTextStream lines(&qmldir);
        while (!lines.atEnd()) {
            const QStringList words = lines.readLine().simplified().split(' ');
            if (words.size() >= 2 && (words[0] == "depends" || words[0] == "import")) needs << words[1];
        }
    }
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QString& file : dir.entryList({"*.qml"}, QDir::Files)) needs += importsOfQmlFile(dir.filePath(file));
        // A designer folder holds the design tool's property panes, never loaded by an application.
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (sub != "designer" && !QFile::exists(dir.filePath(sub + "/qmldir"))) pending << dir.filePath(sub);
    }
    return needs;
}

QString owningPackage(const QString& path) {
    const std::string command = "dpkg-query -S '" + path.toStdString() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {};
    char buffer[512];
    QString output;
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += QString::fromUtf8(buffer);
    // "qml6-module-qtquick-dialogs:amd64: /usr/lib/..." (several packages may share a folder: the first line)
    const QString first = output.section('\n', 0, 0);
    return first.section(':', 0, 0).trimmed();
}

QSet<QString> listedPackages() {
    QFile file(QUILLAR_SOURCE_ROOT "/scripts/packages.txt");
    QSet<QString> packages;
    if (!file.open(QIODevice::ReadOnly)) return packages;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#')) packages << line;
    }
    return packages;
}

TEST(QmlImportPackages, EveryModuleTheApplicationLoadsIsInstalledByTheListedPackages) {
    QMap<QString, QString> wanted;  // module -> who asked for it
    QDirIterator files(QUILLAR_SOURCE_ROOT "/Quillar", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        for (const QString& module : importsOfQmlFile(file))
            if (!module.startsWith("Quillar.") && !wanted.contains(module))
                wanted.insert(module, QDir(QUILLAR_SOURCE_ROOT).relativeFilePath(file));
    }
    ASSERT_TRUE(wanted.contains("QtQuick.Dialogs"));

    const QSet<QString> listed = listedPackages();
    QStringList pending = wanted.keys();
    QSet<QString> seen;
    QStringList problems;
    while (!pending.isEmpty()) {
        const QString module = pending.takeFirst();
        if (seen.contains(module)) continue;
        seen.insert(module);
        const QString folder = moduleFolder(module);
        if (!QFile::exists(folder + "/qmldir")) {
            problems << module + " (needed by " + wanted.value(module) + ") is not installed";
            continue;
        }
        const QString package = owningPackage(folder + "/qmldir");
        if (package.isEmpty() || !listed.contains(package))
            problems << module + " (needed by " + wanted.value(module) + ") comes from " +
                            (package.isEmpty() ? QString("no package") : package) + ", not in scripts/packages.txt";
        QStringList needs = needsOfModule(folder);
        if (auto extra = loadedAtRunTime.find(module); extra != loadedAtRunTime.end()) needs += extra->second;
        for (const QString& need : needs) {
            if (!wanted.contains(need)) wanted.insert(need, module);
            pending << need;
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

}  // namespace
}  // namespace quillar
