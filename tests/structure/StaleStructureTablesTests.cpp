#include <gtest/gtest.h>
#include <zlib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Store = StaleStructureStore;
using Table = Store::Table;

const std::string sha = "0123456789abcdef0123456789abcdef01234567";

Store::Failure::Code inflateFailure(std::string_view stream) {
    try {
        Store::zlibInflate(stream);
    } catch (const Store::Failure& failure) {
        return failure.code();
    }
    ADD_FAILURE() << "inflated";
    return Store::Failure::Code::notReducible;
}

Table sampleTable(const std::string& text = "Results") {
    Table table;
    table.contentSha1 = sha;
    table.estimatorVersion = 14;
    table.schemaVersion = 4;
    table.normalizerVersion = 1;
    table.source = "heuristic";
    table.savedAtMs = 1700000000000.5;
    table.capturedAt = TimePoint(std::chrono::seconds(1700000000));
    table.capturedBy = "1.2 (345)";
    Table::Block figure;
    figure.id = "fig";
    figure.kind = "figure";
    figure.page = 2;
    figure.lastPage = 3;
    figure.region = std::vector<double>{10, 20, 30.5, 40};
    figure.captionBlockId = "cap";
    figure.fingerprint = UINT64_MAX;
    Table::Block paragraph;
    paragraph.id = "p";
    paragraph.kind = "paragraph";
    paragraph.text = text;
    paragraph.textForm = Store::TextForm::lineJoin;
    paragraph.readingOrder = 3;
    paragraph.lineMap = std::vector<Table::Line>{{0, 10, 7, 0, std::nullopt, std::nullopt, std::nullopt},
                                                 {0, 18, 4, 8, std::nullopt, std::nullopt,
                                                  std::vector<DocumentBlockLegacyEdit>{{1, 2, "fi"}}}};
    table.blocks = {figure, paragraph};
    return table;
}

json tableJSON(const Table& table) { return json::parse(Store::zlibInflate(Store::encodeTable(table))); }

TEST(StaleStructureTablesTests, ZlibContainer) {
    EXPECT_EQ(Store::adler32(""), 1u);
    EXPECT_EQ(Store::adler32("Wikipedia"), 0x11E60398u);

    std::string text(100000, 'a');
    for (std::size_t i = 0; i < text.size(); i += 7) text[i] = char('a' + i % 26);
    std::string stream = Store::zlibDeflate(text);
    EXPECT_EQ(stream.substr(0, 2), "\x78\x5E");
    EXPECT_EQ(Store::zlibInflate(stream), text);
    EXPECT_EQ(Store::zlibInflate(Store::zlibDeflate("")), "");

    // zlib's own default header, 0x78 0x9C
    uLongf size = compressBound(uLong(text.size()));
    std::string standard(size, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(standard.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                       uLong(text.size())),
              Z_OK);
    standard.resize(size);
    EXPECT_EQ(standard.substr(0, 2), "\x78\x9C");
    EXPECT_EQ(Store::zlibInflate(standard), text);

    std::string offByOne = stream;
    offByOne.back() = char(offByOne.back() + 1);
    std::string presetDictionary = stream;
    presetDictionary[1] = char(0xBB);  // a multiple of 31 with the dictionary bit
    std::string notMultiple = stream;
    notMultiple[1] = char(0x5F);
    std::string otherMethod = stream;
    otherMethod[0] = char(0x79);
    std::string truncated = stream.substr(0, stream.size() / 2) + stream.substr(stream.size() - 4);
    for (const auto& bad : {stream.substr(0, 6), offByOne, presetDictionary, notMultiple, otherMethod, truncated,
                            std::string("\x78\x5E garbage in the middle")})
        EXPECT_EQ(inflateFailure(bad), Store::Failure::Code::notAZlibStream);

    EXPECT_THROW(Store::zlibInflate(stream, text.size() - 1), Store::Failure) << "inflated bytes are bounded";
}

TEST(StaleStructureTablesTests, JSONFormOfATable) {
    Table table = sampleTable();
    json written = tableJSON(table);
    EXPECT_EQ(written["capturedAt"], "2023-11-14T22:13:20Z");
    EXPECT_EQ(written["format"], 2);
    EXPECT_EQ(written["blocks"][0]["fingerprint"].get<std::uint64_t>(), UINT64_MAX);
    EXPECT_EQ(written["blocks"][0]["textForm"], "display");
    EXPECT_FALSE(written.contains("origin"));
    EXPECT_FALSE(written["blocks"][0].contains("text"));
    EXPECT_EQ(written["blocks"][1]["lineMap"], json::parse(R"([[0,10,7,0],[0,18,4,8,null,null,[{"at":1,"length":2,"was":"fi"}]]])"));
    // Keys are written in sorted order.
    auto inWrittenOrder = nlohmann::ordered_json::parse(Store::zlibInflate(Store::encodeTable(table)));
    std::vector<std::string> keys;
    for (const auto& item : inWrittenOrder.items()) keys.push_back(item.key());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.size(), 10u);

    EXPECT_EQ(Store::decodeTable(written.dump()), table);
    table.blocks[1].lineMap->at(0).legacyTail = "-";
    EXPECT_EQ(tableJSON(table)["blocks"][1]["lineMap"][0], json::parse(R"([0,10,7,0,null,"-"])"));
    EXPECT_EQ(Store::decodeTable(tableJSON(table).dump()), table);

    table.blocks[0].region = std::vector<double>{0, 0, INFINITY, 1};
    EXPECT_THROW(Store::encodeTable(table), RecordCodingError) << "a region that is not finite is not written as null";
}

TEST(StaleStructureTablesTests, ReadingIsStrict) {
    const json good = tableJSON(sampleTable());
    EXPECT_NO_THROW(Store::decodeTable(good.dump()));
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        bool reads;
    };
    const std::vector<Case> cases = {
        {"unknown keys", [](json& j) { j["extra"] = 1; j["blocks"][0]["more"] = true; }, true},
        {"missing capturedBy", [](json& j) { j.erase("capturedBy"); }, false},
        {"capturedAt in milliseconds", [](json& j) { j["capturedAt"] = 1700000000000; }, false},
        {"capturedAt with an offset", [](json& j) { j["capturedAt"] = "2023-11-15T00:13:20+02:00"; }, true},
        {"unknown textForm", [](json& j) { j["blocks"][0]["textForm"] = "plain"; }, false},
        {"block without id", [](json& j) { j["blocks"][1].erase("id"); }, false},
        {"line of three", [](json& j) { j["blocks"][1]["lineMap"][0] = json::parse("[0,1,2]"); }, false},
        {"line with a text start", [](json& j) { j["blocks"][1]["lineMap"][0] = json::parse(R"([0,"1",2,3])"); }, false},
        {"nulls and extra elements", [](json& j) {
             j["blocks"][1]["lineMap"][0] = json::parse(R"([0,10,7,0,null,null,null,"later",8])"); }, true},
        {"spaces of the wrong type", [](json& j) { j["blocks"][1]["lineMap"][0] = json::parse(R"([0,10,7,0,"3"])"); },
         false},
    };
    for (const auto& c : cases) {
        json document = good;
        c.change(document);
        if (c.reads)
            EXPECT_NO_THROW(Store::decodeTable(document.dump())) << c.name;
        else
            EXPECT_THROW(Store::decodeTable(document.dump()), RecordCodingError) << c.name;
    }
}

class StaleStructureKeepTests : public ::testing::Test {
protected:
    std::size_t entryCount() const {
        return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    test::TemporaryFolder temporary;
    fs::path folder = temporary / "ast-stale";
};

TEST_F(StaleStructureKeepTests, KeepsEachTableOnce) {
    Table table = sampleTable();
    auto first = Store::keep(table, folder);
    EXPECT_EQ(first.url, folder / (sha + ".e14.json.z"));
    EXPECT_FALSE(first.wasThere);
    EXPECT_EQ(first.bytes, std::int64_t(fs::file_size(first.url)));
    EXPECT_EQ(Store::readTable(first.url), table);

    Table later = table;  // the same blocks, captured at another time by another version
    later.capturedAt += std::chrono::hours(24);
    later.capturedBy = "2.0 (1)";
    later.source = "mixed";
    later.origin = "replay";
    EXPECT_EQ(Store::keep(later, folder), (Store::Kept{first.url, first.bytes, true}));

    auto second = Store::keep(sampleTable("Other results"), folder);
    EXPECT_EQ(second.url, folder / (sha + ".e14.2.json.z"));
    EXPECT_FALSE(second.wasThere);
    EXPECT_EQ(Store::readTable(first.url), table) << "the first table stays";
    EXPECT_EQ(entryCount(), 2u);
}

TEST_F(StaleStructureKeepTests, PassesOverACorruptFileWithoutTouchingIt) {
    fs::create_directory(folder);
    platform::writeFileAtomically(folder / (sha + ".e14.json.z"), "damaged");
    auto kept = Store::keep(sampleTable(), folder);
    EXPECT_EQ(kept.url, folder / (sha + ".e14.2.json.z"));
    EXPECT_EQ(platform::readFile(folder / (sha + ".e14.json.z")), "damaged");
    EXPECT_FALSE(Store::readTable(folder / (sha + ".e14.json.z")));
}

TEST_F(StaleStructureKeepTests, ThrowsWhenEveryNameHoldsOtherContent) {
    fs::create_directory(folder);
    std::string other = Store::encodeTable(sampleTable("Other"));
    platform::writeFileAtomically(folder / (sha + ".e14.json.z"), other);
    for (int n = 2; n <= 999; ++n)
        platform::writeFileAtomically(folder / (sha + ".e14." + std::to_string(n) + ".json.z"), other);
    try {
        Store::keep(sampleTable(), folder);
        ADD_FAILURE() << "kept";
    } catch (const Store::Failure& failure) {
        EXPECT_EQ(failure.code(), Store::Failure::Code::tooManyTables);
    }
    EXPECT_EQ(entryCount(), 999u) << "nothing written";
}

TEST_F(StaleStructureKeepTests, TwoWritersOfOneNameKeepBothTables) {
    for (int round = 0; round < 20; ++round) {
        fs::path roundFolder = folder / std::to_string(round);
        fs::create_directories(roundFolder);
        Store::Kept a, b;
        std::thread first([&] { a = Store::keep(sampleTable("A"), roundFolder); });
        std::thread second([&] { b = Store::keep(sampleTable("B"), roundFolder); });
        first.join();
        second.join();
        ASSERT_NE(a.url, b.url);
        EXPECT_EQ(Store::readTable(a.url), sampleTable("A"));
        EXPECT_EQ(Store::readTable(b.url), sampleTable("B"));
    }
}

TEST_F(StaleStructureKeepTests, EnsureFolderCreatesNoParents) {
    EXPECT_THROW(Store::ensureFolder(folder / "missing" / "ast-stale"), platform::FileError);
    EXPECT_FALSE(fs::exists(folder));
    Store::ensureFolder(folder);
    Store::ensureFolder(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    platform::writeFileAtomically(folder / "file", "x");
    EXPECT_THROW(Store::ensureFolder(folder / "file"), platform::FileError);
}

TEST_F(StaleStructureKeepTests, ListsOnePapersFilesInOrder) {
    fs::create_directory(folder);
    for (const char* name : {"abc.e20.json.z", "abc.e3.json.z", "abc.e20.2.json.z", "abc.ex.json.z", "abc.e.json.z",
                             "abc.e20.2.3.json.z", "abcd.e20.json.z", "abc.e99999999999999999999.json.z",
                             "abc.e4.99999999999999999999.json.z", "abc.e4.x.json.z", "abc.e4.raw.json"})
        platform::writeFileAtomically(folder / name, "");
    std::vector<fs::path> expected{folder / "abc.e3.json.z", folder / "abc.e20.json.z", folder / "abc.e20.2.json.z",
                                   folder / "abc.ex.json.z"};
    EXPECT_EQ(Store::files("abc", folder, ".json.z"), expected);
    EXPECT_TRUE(Store::files("abc", folder / "missing", ".json.z").empty());
}

TEST(StaleStructureTablesTests, RegionsByCaption) {
    Table table = sampleTable();
    Table::Block own;
    own.id = "table-1";
    own.region = std::vector<double>{1, 2, 3, 4};
    Table::Block later;
    later.id = "fig-2";
    later.captionBlockId = "cap";
    later.region = std::vector<double>{5, 6, 7, 8};
    table.blocks.push_back(own);
    auto regions = Store::regionsByCaption(table);
    EXPECT_EQ(regions, (std::map<std::string, std::vector<double>>{{"cap", {10, 20, 30.5, 40}}, {"table-1", {1, 2, 3, 4}}}))
        << "the paragraph without a region adds nothing";
    table.blocks.push_back(later);
    EXPECT_EQ(Store::regionsByCaption(table)["cap"], (std::vector<double>{5, 6, 7, 8})) << "the later block wins";
}

}  // namespace
}  // namespace quillar
