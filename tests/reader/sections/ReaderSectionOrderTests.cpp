// The stored order of the reader's sections: lenient reading, repair, and writes only on a real change.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/reader/sections/ReaderSectionOrderText.h"
#include "Quillar/reader/sections/models/ReaderSectionOrderStore.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using enum ReaderSection;
using Order = std::vector<ReaderSection>;

TEST(ReaderSectionOrder, StoredTextsAreReadLenientlyAndRepaired) {
    struct Case {
        std::optional<std::string> text;
        std::optional<Order> order;
    };
    const Case cases[] = {
        {"column", Order{sidebar, main, column}},
        {"column,sidebar", Order{column, sidebar, main}},
        {"main,column", Order{sidebar, main, column}},
        {" sidebar ,,Main,column,column", Order{sidebar, main, column}},
        {"column,\nmain\t,sidebar", Order{column, main, sidebar}},
        {"main,sidebar", Order{main, column, sidebar}},  // the column goes right after main
        {"sidebar,main,column", Order{sidebar, main, column}},
        {"", std::nullopt},
        {",, ,", std::nullopt},
        {"Sidebar,COLUMN", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(ReaderSectionOrderText::parse(c.text), c.order);
    }
    EXPECT_EQ(ReaderSectionOrderText::normalized({column, column}), (Order{sidebar, main, column}));
    EXPECT_EQ(ReaderSectionOrderText::normalized({}), (Order{sidebar, main, column}));
    EXPECT_EQ(ReaderSectionOrderText::encoded({column, sidebar, main}), "column,sidebar,main");
}

TEST(ReaderSectionOrder, TheStoreStartsFromTheStoredTextOrTheDefault) {
    test::IsolatedAppFolders folders;
    EXPECT_EQ(ReaderSectionOrderStore().order(), (Order{sidebar, main, column}));
    EXPECT_FALSE(platform::Defaults::standard().contains(Preferences::Keys::readerSectionOrder));

    Preferences::setReaderSectionOrder("column,sidebar");
    EXPECT_EQ(ReaderSectionOrderStore().order(), (Order{column, sidebar, main}));
    platform::Defaults::standard().setString(Preferences::Keys::readerSectionOrder, "nothing");
    EXPECT_EQ(ReaderSectionOrderStore().order(), (Order{sidebar, main, column}));
    platform::Defaults::standard().setInteger(Preferences::Keys::readerSectionOrder, 3);
    EXPECT_EQ(ReaderSectionOrderStore().order(), (Order{sidebar, main, column}));
}

TEST(ReaderSectionOrder, SettingTheCurrentOrderWritesNothingAndPartialOrdersAreStoredRepaired) {
    test::IsolatedAppFolders folders;
    ReaderSectionOrderStore store;
    int writes = 0;
    int published = 0;
    platform::Defaults::standard().addObserver([&](const std::string& key) {
        if (key == Preferences::Keys::readerSectionOrder) ++writes;
    });
    QObject::connect(&store, &ReaderSectionOrderStore::orderChanged, [&] { ++published; });

    store.setOrder({sidebar, main, column});
    store.setOrder({sidebar, sidebar, main});  // repairs to the current order
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(Preferences::readerSectionOrder());

    store.setOrder({column});
    EXPECT_EQ(writes, 0);  // [column] repairs to the default order, which is current

    store.setOrderTexts({"main", "sidebar", "unknown", "column"});
    EXPECT_EQ(store.order(), (Order{main, sidebar, column}));
    EXPECT_EQ(store.orderTexts(), (QStringList{"main", "sidebar", "column"}));
    EXPECT_EQ(Preferences::readerSectionOrder(), "main,sidebar,column");
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(published, 1);

    // Back to the default: a partial list is stored in its repaired form.
    store.setOrder({column});
    EXPECT_EQ(Preferences::readerSectionOrder(), "sidebar,main,column");
    EXPECT_EQ(writes, 2);
}

}  // namespace
}  // namespace quillar
