#include <gtest/gtest.h>

#include <QIcon>
#include <algorithm>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

// A desktop without an icon theme of its own (as under the offscreen platform): only the fallback can draw the
// rows.
class SymbolIconsTests : public ::testing::Test {
protected:
    SymbolIconsTests() : savedTheme_(QIcon::themeName()), savedFallback_(QIcon::fallbackThemeName()) {
        QIcon::setThemeName(QString());
        DiagnosticsLog::resetForTesting();
    }
    ~SymbolIconsTests() override {
        QIcon::setThemeName(savedTheme_);
        QIcon::setFallbackThemeName(savedFallback_);
        DiagnosticsLog::resetForTesting();
    }

    test::IsolatedAppFolders folders_;
    QString savedTheme_;
    QString savedFallback_;
};

TEST_F(SymbolIconsTests, EveryRowResolvesThroughTheFallbackInLightAndDark) {
    for (bool dark : {false, true}) {
        SymbolIcons::useFallbackTheme(dark);
        EXPECT_EQ(QIcon::fallbackThemeName(), dark ? "breeze-dark" : "breeze");
        for (const auto& row : SymbolIcons::rows()) {
            const QString name = QString::fromUtf8(row.iconName.data(), qsizetype(row.iconName.size()));
            EXPECT_TRUE(QIcon::hasThemeIcon(name)) << std::string(row.symbol) << " -> " << name.toStdString();
            EXPECT_FALSE(QIcon::fromTheme(name).pixmap(16, 16).isNull()) << std::string(row.symbol);
        }
    }
}

TEST_F(SymbolIconsTests, KnownSymbolsMapAndUnknownOnesGiveNoneLoggedOnce) {
    EXPECT_EQ(SymbolIcons::iconName("xmark"), "window-close");
    EXPECT_EQ(SymbolIcons::shared().name(QStringLiteral("arrow.down.doc.fill")), "document-import");

    EXPECT_EQ(SymbolIcons::iconName("quillar.test.unknown"), std::nullopt);
    EXPECT_EQ(SymbolIcons::shared().name(QStringLiteral("quillar.test.unknown")), QString());
    const auto lines = DiagnosticsLog::recentLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("quillar.test.unknown") != std::string::npos; }),
              1);
}

TEST_F(SymbolIconsTests, TableHasOneRowPerSymbol) {
    std::vector<std::string_view> symbols;
    for (const auto& row : SymbolIcons::rows()) symbols.push_back(row.symbol);
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(std::adjacent_find(symbols.begin(), symbols.end()), symbols.end());
}

}  // namespace
}  // namespace quillar
