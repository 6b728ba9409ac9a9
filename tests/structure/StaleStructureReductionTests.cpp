#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Quillar/structure/legacy/StaleStructureStore.h"
#include "Quillar/structure/store/DocumentASTStore.h"
#include "tests/structure/DocumentASTSamples.h"

namespace quillar {
namespace {

using nlohmann::json;
using Store = StaleStructureStore;
using Table = Store::Table;
using TextForm = Store::TextForm;

const std::string sha = "0123456789abcdef0123456789abcdef01234567";
const TimePoint capture = TimePoint(std::chrono::seconds(1700000000));

json quad(double minX, double minY, double maxX, double maxY, int page) {
    return {{"top_left", {{"x", minX}, {"y", maxY}}}, {"bottom_right", {{"x", maxX}, {"y", minY}}}, {"page", page}};
}

json envelope(int estimatorVersion, json blocks) {
    return {{"schemaVersion", 4},  {"estimatorVersion", estimatorVersion}, {"normalizerVersion", 1},
            {"contentSha1", sha},  {"savedAt", 1700000000123.5},
            {"ast", {{"source", "heuristic"}, {"builtAt", 1700000000000}, {"blocks", blocks}}}};
}

Table reduce(const json& document, TimePoint at = capture) { return Store::reduce(document.dump(), "fallback", at); }

std::string failureReason(const std::string& bytes) {
    try {
        Store::reduce(bytes, "fallback", capture);
    } catch (const Store::Failure& failure) {
        EXPECT_EQ(failure.code(), Store::Failure::Code::notReducible);
        return failure.reason();
    }
    return "(reduced)";
}

TEST(StaleStructureReductionTests, FailuresNameTheirCauseAndPosition) {
    json good = envelope(14, json::array({{{"id", "a"}, {"quads", {quad(0, 0, 1, 1, 1)}}}, {{"id", "b"}}}));
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    auto changed = [&](auto change) {
        json document = good;
        change(document);
        return document.dump();
    };
    const std::vector<Case> cases = {
        {"not JSON", "{", "not a JSON object"},
        {"an array", "[1, 2]", "not a JSON object"},
        {"no version", changed([](json& j) { j.erase("estimatorVersion"); }), "no estimator version"},
        {"version as text", changed([](json& j) { j["estimatorVersion"] = "14"; }), "no estimator version"},
        {"no ast", changed([](json& j) { j.erase("ast"); }), "no block list"},
        {"no blocks", changed([](json& j) { j["ast"].erase("blocks"); }), "no block list"},
        {"blocks not a list", changed([](json& j) { j["ast"]["blocks"] = json::object(); }), "no block list"},
        {"third block a number", changed([](json& j) { j["ast"]["blocks"].push_back(3); }), "block 2 has no id"},
        {"id a number", changed([](json& j) { j["ast"]["blocks"][1]["id"] = 7; }), "block 1 has no id"},
        {"second quad lacks a corner",
         changed([](json& j) {
             json q = quad(0, 0, 1, 1, 1);
             q.erase("bottom_right");
             j["ast"]["blocks"][0]["quads"].push_back(q);
         }),
         "block 0: a quad does not read"},
        {"quad a text", changed([](json& j) { j["ast"]["blocks"][1]["quads"] = {"q"}; }), "block 1: a quad does not read"},
        {"line lacks its length",
         changed([](json& j) {
             j["ast"]["blocks"][1]["lineMap"] = {{{"pageIndex", 0}, {"pdfStartIndex", 0}, {"blockTextOffset", 0}}};
         }),
         "block 1: a line does not read"},
    };
    for (const auto& c : cases) EXPECT_EQ(failureReason(c.bytes), c.reason) << c.name;
}

TEST(StaleStructureReductionTests, TableFieldsFromTheEnvelope) {
    Table table = reduce(envelope(14, json::array()), capture + std::chrono::milliseconds(10900));
    EXPECT_TRUE(table.blocks.empty());
    EXPECT_EQ(table.format, 2);
    EXPECT_EQ(table.contentSha1, sha);
    EXPECT_EQ(table.estimatorVersion, 14);
    EXPECT_EQ(table.schemaVersion, 4);
    EXPECT_EQ(table.normalizerVersion, 1);
    EXPECT_EQ(table.source, "heuristic");
    EXPECT_EQ(table.savedAtMs, 1700000000123.5);
    EXPECT_EQ(table.builtAtMs, 1700000000000.0);
    EXPECT_EQ(table.capturedAt, capture + std::chrono::seconds(10)) << "whole seconds, rounded down";
    EXPECT_EQ(table.capturedBy, Store::appVersionString());
    EXPECT_FALSE(table.origin);

    for (const auto& [stamp, expected] : std::vector<std::pair<json, std::string>>{
             {sha, sha},
             {"0123456789ABCDEF0123456789abcdef01234567", "fallback"},
             {sha.substr(1), "fallback"},
             {42, "fallback"}}) {
        json document = envelope(14, json::array());
        document["contentSha1"] = stamp;
        EXPECT_EQ(reduce(document).contentSha1, expected) << stamp;
    }
    json bare = {{"estimatorVersion", 9}, {"ast", {{"blocks", json::array()}}}};
    Table minimal = reduce(bare);
    EXPECT_FALSE(minimal.schemaVersion || minimal.normalizerVersion || minimal.source || minimal.savedAtMs ||
                 minimal.builtAtMs);
}

TEST(StaleStructureReductionTests, PagesAndRegions) {
    json figure = {{"id", "f"}, {"kind", "figure"}, {"quads", {quad(10, 20, 110, 220, 4), quad(0, 0, 5, 5, 3)}}};
    Table::Block block = reduce(envelope(14, {figure})).blocks[0];
    EXPECT_EQ(block.page, 4);
    EXPECT_EQ(block.lastPage, 4);
    EXPECT_EQ(block.region, (std::vector<double>{10, 20, 100, 200}));
    std::swap(figure["quads"][0], figure["quads"][1]);
    block = reduce(envelope(14, {figure})).blocks[0];
    EXPECT_EQ(block.page, 3);
    EXPECT_EQ(block.lastPage, 4);
    EXPECT_EQ(block.region, (std::vector<double>{0, 0, 5, 5}));

    // An equation takes its legacy region on its first page, else its crop region there, else its quads' union
    // on the first page.
    json equation = {{"id", "e"},
                     {"kind", "equation"},
                     {"quads", {quad(10, 10, 20, 20, 2), quad(30, 5, 40, 15, 2), quad(0, 0, 100, 100, 3)}},
                     {"legacyRegion", quad(12, 12, 18, 18, 2)},
                     {"cropRegion", quad(11, 11, 19, 19, 2)}};
    EXPECT_EQ(reduce(envelope(20, {equation})).blocks[0].region, (std::vector<double>{12, 12, 6, 6}));
    equation["legacyRegion"]["page"] = 3;
    block = reduce(envelope(20, {equation})).blocks[0];
    EXPECT_EQ(block.region, (std::vector<double>{11, 11, 8, 8}));
    EXPECT_EQ(block.cropRegion, (std::vector<double>{11, 11, 8, 8}));
    equation["cropRegion"]["page"] = 1;
    EXPECT_EQ(reduce(envelope(20, {equation})).blocks[0].region, (std::vector<double>{10, 5, 30, 15}));

    json paragraph = {{"id", "p"}, {"kind", "paragraph"}, {"quads", {quad(1, 2, 3, 4, 1)}}};
    json unkinded = {{"id", "u"}, {"kind", 5}, {"quads", {quad(1, 2, 3, 4, 1)}}};
    json noQuads = {{"id", "n"}, {"kind", "figure"}};
    Table table = reduce(envelope(20, {paragraph, unkinded, noQuads}));
    for (const auto& reduced : table.blocks) EXPECT_FALSE(reduced.region) << reduced.id;
    EXPECT_FALSE(table.blocks[1].kind) << "a kind that is not a text is absent";
    EXPECT_FALSE(table.blocks[2].page || table.blocks[2].lastPage);
}

TEST(StaleStructureReductionTests, TextFormFollowsTheEstimatorVersion) {
    json lines = {{{"pageIndex", 0}, {"pdfStartIndex", 5}, {"utf16Length", 5}, {"blockTextOffset", 0},
                   {"legacyTail", "-"}},
                  {{"pageIndex", 0}, {"pdfStartIndex", 12}, {"utf16Length", 4}, {"blockTextOffset", 6}}};
    json paragraph = {{"id", "p"}, {"kind", "paragraph"}, {"text", "multi line"}, {"lineMap", lines}};
    json verbatim = paragraph;
    verbatim["id"] = "v";
    verbatim["verbatim"] = true;
    json figure = paragraph;
    figure["id"] = "f";
    figure["kind"] = "figure";
    json unfitting = paragraph;  // lines reaching past the text make no basis
    unfitting["id"] = "u";
    unfitting["text"] = "multi";
    json textless = {{"id", "t"}, {"kind", "paragraph"}};
    json blocks = {paragraph, verbatim, figure, unfitting, textless};

    using Expected = std::vector<std::pair<std::optional<std::string>, TextForm>>;
    auto forms = [&](int version) {
        Expected result;
        for (const auto& block : reduce(envelope(version, blocks)).blocks) result.push_back({block.text, block.textForm});
        return result;
    };
    const auto lineJoin = TextForm::lineJoin, display = TextForm::display;
    EXPECT_EQ(forms(11), (Expected{{"multi line", lineJoin}, {"multi line", lineJoin}, {"multi line", lineJoin},
                                   {"multi", lineJoin}, {std::nullopt, lineJoin}}));
    EXPECT_EQ(forms(13), (Expected{{"multi line", display}, {"multi line", display}, {"multi line", display},
                                   {"multi", display}, {std::nullopt, display}}));
    EXPECT_EQ(forms(20), (Expected{{"multi-line", lineJoin}, {"multi line", display}, {"multi line", display},
                                   {"multi", display}, {std::nullopt, lineJoin}}));

    auto reducedLines = reduce(envelope(20, blocks)).blocks[0].lineMap;
    ASSERT_TRUE(reducedLines);
    EXPECT_EQ(*reducedLines, (std::vector<Table::Line>{{0, 5, 5, 0, std::nullopt, "-", std::nullopt},
                                                        {0, 12, 4, 6, std::nullopt, std::nullopt, std::nullopt}}));
}

TEST(StaleStructureReductionTests, FieldsOfTheWrongTypeAreAbsent) {
    json block = {{"id", "b"},
                  {"kind", "paragraph"},
                  {"fingerprint", -1},
                  {"readingOrder", "3"},
                  {"captionBlockId", 9},
                  {"lineMap", {{{"pageIndex", 0}, {"pdfStartIndex", 1}, {"utf16Length", 2}, {"blockTextOffset", 0},
                                {"insertedSpaces", {1, "2"}}, {"legacyEdits", {{{"at", 0}, {"length", 1}}}}}}}};
    Table::Block reduced = reduce(envelope(14, {block})).blocks[0];
    EXPECT_FALSE(reduced.fingerprint || reduced.readingOrder || reduced.captionBlockId);
    ASSERT_TRUE(reduced.lineMap);
    EXPECT_FALSE(reduced.lineMap->at(0).insertedSpaces || reduced.lineMap->at(0).legacyEdits);
    block["fingerprint"] = json(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(reduce(envelope(14, {block})).blocks[0].fingerprint, std::numeric_limits<std::uint64_t>::max());
}

TEST(StaleStructureReductionTests, EnvelopesWrittenNowAndBeforeKeepTheirQuads) {
    DocumentASTStore::Envelope written;
    written.estimatorVersion = 19;
    written.contentSha1 = sha;
    written.ast = test::completeSampleAST();
    Table now = reduce(json::parse(DocumentASTStore::encodeEnvelope(written)));
    ASSERT_EQ(now.blocks.size(), 3u);
    EXPECT_EQ(now.blocks[0].page, 1);
    EXPECT_EQ(now.blocks[1].region, (std::vector<double>{100, 500, 200, 20})) << "the equation's legacy region";
    EXPECT_EQ(now.blocks[2].region, (std::vector<double>{72, 300, 468, 180}));
    EXPECT_EQ(now.blocks[2].captionBlockId, "b1:00000000000000ca#1");
    EXPECT_EQ(now.blocks[0].fingerprint, std::numeric_limits<std::uint64_t>::max());

    // Envelopes written before the corner keys were snake case.
    json camel = envelope(14, {{{"id", "f"}, {"kind", "figure"},
                                {"quads", {{{"topLeft", {{"x", 1}, {"y", 9}}}, {"bottomRight", {{"x", 4}, {"y", 5}}},
                                            {"page", 2}}}}}});
    EXPECT_EQ(reduce(camel).blocks[0].region, (std::vector<double>{1, 5, 3, 4}));
}

}  // namespace
}  // namespace quillar
