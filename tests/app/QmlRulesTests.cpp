// Rules on the application's QML that keep two faults of Qt 6.4 out of reach. A Repeater placed directly in a
// Quick Layout leaves the layout holding delegates it has freed when its model changes during a layout pass (a
// crash on a real display only). Fusion's BusyIndicator keeps its rotation running while visible even when not
// running, redrawing the window at full rate; QuillarBusyIndicator is the one that stops.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace quillar {
namespace {

struct Element {
    QString type;
    int line;
};

// Each "Type {" of a QML file with the type of the element it sits in ("" at the top).
std::vector<std::pair<Element, QString>> elementsWithParents(const QString& text) {
    static const QRegularExpression token(R"((\b[A-Z][\w.]*)\s*\{|\{|\}|//[^\n]*|"(?:[^"\\\n]|\\.)*")");
    std::vector<std::pair<Element, QString>> found;
    std::vector<QString> open;  // "" for a brace that opens no element (a function, an object literal)
    auto matches = token.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString whole = match.captured(0);
        if (whole.startsWith("//") || whole.startsWith('"')) continue;
        if (whole == "}") {
            if (!open.empty()) open.pop_back();
        } else if (whole == "{") {
            open.push_back("");
        } else {
            QString parent;
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                if (!it->isEmpty()) {
                    parent = *it;
                    break;
                }
            const int line = static_cast<int>(text.left(match.capturedStart()).count('\n')) + 1;
            found.push_back({{match.captured(1), line}, parent});
            open.push_back(match.captured(1));
        }
    }
    return found;
}

TEST(QmlRules, NoRepeaterSitsDirectlyInALayoutAndEverySpinnerStops) {
    QStringList problems;
    QDirIterator files(QUILLAR_SOURCE_ROOT "/Quillar", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    int repeaters = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const auto& [element, parent] : elementsWithParents(QString::fromUtf8(file.readAll()))) {
            const QString where = path.mid(path.indexOf("/Quillar/") + 1) + ":" + QString::number(element.line);
            if (element.type == "Repeater") {
                ++repeaters;
                if (parent.endsWith("Layout")) problems << where + ": a Repeater directly in a " + parent;
            }
            if (element.type == "BusyIndicator" && !path.endsWith("/QuillarBusyIndicator.qml"))
                problems << where + ": BusyIndicator instead of QuillarBusyIndicator";
        }
    }
    EXPECT_GT(repeaters, 5) << "the scan found the Repeaters";
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(QmlRules, TheScanSeesARepeaterInALayoutThroughBindingsAndComments) {
    const auto elements = elementsWithParents(
        "RowLayout {\n  // Repeater { in a comment }\n  property var m: { \"a\": 1 }\n  label: \"x {\"\n"
        "  Repeater { model: 3 }\n  Row { Repeater {} }\n}\n");
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[1].first.type, "Repeater");
    EXPECT_EQ(elements[1].second, "RowLayout");
    EXPECT_EQ(elements[3].second, "Row");
}

}  // namespace
}  // namespace quillar
