#include <gtest/gtest.h>

#include <fstream>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AtomicFile.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar::platform;
using quillar::test::TemporaryFolder;

TEST(PropertyValue, BoolConversionOfTextsAndNumbers) {
    struct Case { PropertyValue value; bool expected; };
    const Case cases[] = {
        {PropertyValue("YES"), true},   {PropertyValue("yes"), true},  {PropertyValue("true"), true},
        {PropertyValue("  +007"), true}, {PropertyValue("-1"), true},  {PropertyValue("000"), false},
        {PropertyValue("no"), false},   {PropertyValue(""), false},    {PropertyValue("0.5"), false},
        {PropertyValue(0.5), true},     {PropertyValue(0), false},     {PropertyValue(2), true},
        {PropertyValue(PropertyList{}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.boolValue(), c.expected) << c.value.toJSON();
}

TEST(Defaults, PersistsTypedValuesAcrossInstances) {
    TemporaryFolder folder;
    {
        Defaults d(folder / "d.json");
        d.setBool("b", true);
        d.setInteger("i", 42);
        d.setDouble("x", 1.5);
        d.setString("s", "text");
        d.set("l", PropertyValue(std::vector<std::string>{"a", "b"}));
        d.set("data", PropertyValue(PropertyData{{0, 255, 7}}));
    }
    Defaults d(folder / "d.json");
    EXPECT_TRUE(d.boolForKey("b"));
    EXPECT_EQ(d.integerForKey("i"), 42);
    EXPECT_DOUBLE_EQ(d.doubleForKey("x"), 1.5);
    EXPECT_EQ(d.stringForKey("s"), "text");
    EXPECT_EQ(d.stringForKey("i"), "42");
    EXPECT_EQ(d.stringArrayForKey("l"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.dataForKey("data")->bytes, (std::vector<std::uint8_t>{0, 255, 7}));
    EXPECT_TRUE(d.object("b")->isBool());
    EXPECT_FALSE(d.stringForKey("missing"));
    d.remove("b");
    EXPECT_FALSE(Defaults(folder / "d.json").contains("b"));
}

TEST(Defaults, CorruptFileIsMovedAsideNotOverwritten) {
    TemporaryFolder folder;
    { std::ofstream(folder / "d.json") << "{ not json"; }
    Defaults d(folder / "d.json");
    EXPECT_TRUE(d.loadProblem());
    d.setBool("k", true);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        if (e.path().filename().string().starts_with("d.json.corrupt-")) {
            ++aside;
            EXPECT_EQ(readFile(e.path()), "{ not json");
        }
    EXPECT_EQ(aside, 1);
}

TEST(DefaultsDates, ADateRoundTripsAsSecondsSince1970AndATextReadsAsNone) {
    quillar::platform::Defaults defaults;
    const auto date = std::chrono::system_clock::time_point(std::chrono::milliseconds(1765000000250));
    defaults.setDate("quillar.test.date", date);
    ASSERT_TRUE(defaults.object("quillar.test.date")->isReal());
    EXPECT_DOUBLE_EQ(*defaults.object("quillar.test.date")->number(), 1765000000.25);
    EXPECT_EQ(defaults.dateForKey("quillar.test.date"), date);

    defaults.setInteger("quillar.test.whole", 86400);
    EXPECT_EQ(defaults.dateForKey("quillar.test.whole"), std::chrono::system_clock::time_point(std::chrono::hours(24)));
    for (auto value : {quillar::platform::PropertyValue(std::string("2026-12-17T04:00:00Z")),
                       quillar::platform::PropertyValue(true), quillar::platform::PropertyValue(1e300)}) {
        defaults.set("quillar.test.other", value);
        EXPECT_EQ(defaults.dateForKey("quillar.test.other"), std::nullopt);
    }
    EXPECT_EQ(defaults.dateForKey("quillar.test.absent"), std::nullopt);
}
