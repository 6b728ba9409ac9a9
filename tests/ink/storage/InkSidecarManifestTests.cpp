#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/ink/storage/InkSidecar.h"
#include "tests/ink/storage/SidecarFixtures.h"

using namespace quillar;
using namespace quillar::sidecarfixture;

namespace {

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUILLAR_TEST_FIXTURES) + "/ink/manifests/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every page file holds the bytes "drawing <key>".
InkSidecar::Manifest::PageBytesSource everyPageFile() {
    return [](const std::string& key) -> std::optional<std::string> { return "drawing " + key; };
}

InkSidecar read(const std::string& text, const std::string& requested = "requested-id") {
    return InkSidecar::Manifest::decode(text).sidecar(requested, everyPageFile());
}

InkSidecar filledSidecar() {
    InkSidecar sidecar("paper-1", std::string("DOC1"), at(1714566896));
    sidecar.pages["7"] = {at(1714566600), "drawing 7"};
    sidecar.pages["12"] = {at(1714566700), "drawing 12"};
    sidecar.tombstones["3"] = at(1714464000);
    sidecar.history = {InkHistoryEntry::make(at(1714566600), InkHistoryAction::drew, 7, "Desk"),
                       InkHistoryEntry::make(at(1714464000), InkHistoryAction::erased, 3, "iCloud")};
    sidecar.blockIdentities["7"] = richIdentity();
    sidecar.migratedLegacyPages["7"] = at(1711929600);
    sidecar.strokeIDs["7"] = {{"1a2b3c", "01HX3Z9Q5K8M2N4P6R7S8T9V0W"}, {"ff", "C5FBB8BF054A7564C0F824CF40"}};
    sidecar.strokeTombstones["01HW0000000000000000000000"] = at(1714464000);
    sidecar.readingSpaces["7"] = "text3";
    sidecar.readingAnchorWidths["7"] = 412.5;
    auto written = basis("written", at(1714566600));
    written.text = "the opening words";
    written.retained = ReadingInkBasis::Retained{.space = "row", .anchorWidth = 200};
    sidecar.readingBases["7"] = written;
    sidecar.sidecarAppliedAt["12"] = at(1714566800);
    return sidecar;
}

}  // namespace

TEST(InkManifest, RequiredKeysOnlyReadAsEmptyAndWriteBackEveryKeyInByteOrder) {
    auto sidecar = read(fixture("required-only.json"));
    EXPECT_EQ(sidecar.fileId, "paper-1");
    EXPECT_EQ(sidecar.schemaVersion, 2);
    EXPECT_FALSE(sidecar.documentId);
    EXPECT_TRUE(sidecar.history.empty());
    EXPECT_TRUE(sidecar.strokeIDs.empty() && sidecar.readingBases.empty() && sidecar.blockIdentities.empty());
    ASSERT_EQ(sidecar.pages.size(), 1u);
    EXPECT_EQ(sidecar.pages["0"].drawingData, "drawing 0");

    EXPECT_EQ(InkSidecar::Manifest(sidecar).encode(),
              R"({"blockIdentities":{},"fileId":"paper-1","history":[],"migratedLegacyPages":{},)"
              R"("pages":{"0":{"updatedAt":"2024-05-01T12:00:00Z"}},"readingAnchorWidths":{},"readingBases":{},)"
              R"("readingSpaces":{},"schemaVersion":2,"sidecarAppliedAt":{},"strokeIDs":{},"strokeTombstones":{},)"
              R"("tombstones":{},"updatedAt":"2024-05-01T12:34:56Z"})");

    // With a document id all fifteen keys are written; it sorts second.
    sidecar.documentId = "DOC1";
    auto text = InkSidecar::Manifest(sidecar).encode();
    EXPECT_EQ(text.find(R"({"blockIdentities":{},"documentId":"DOC1","fileId":)"), 0u) << text;
}

TEST(InkManifest, SchemaVersionsBelowThreeReadAsTwo) {
    const std::pair<std::string, std::int64_t> cases[] = {{"0", 2}, {"1", 2}, {"2", 2}, {"3", 3}, {"7", 7}, {"-4", 2}};
    for (const auto& [written, read_] : cases) {
        auto text = replaced(fixture("required-only.json"), R"("schemaVersion":1)", R"("schemaVersion":)" + written);
        EXPECT_EQ(InkSidecar::Manifest::decode(text).schemaVersion, std::stoll(written));
        EXPECT_EQ(read(text).schemaVersion, read_) << written;
    }
}

TEST(InkManifest, BadHistoryEntriesAndBasesAreDroppedAndTheRestKept) {
    auto manifest = InkSidecar::Manifest::decode(fixture("lenient-elements.json"));
    ASSERT_TRUE(manifest.history);
    ASSERT_EQ(manifest.history->size(), 2u);
    EXPECT_EQ((*manifest.history)[0].id, "5d0e2a52-84b4-4c4b-9d55-0a1f1d6a9e01");
    EXPECT_EQ((*manifest.history)[0].action, InkHistoryAction::drew);
    EXPECT_EQ((*manifest.history)[1].id, "5d0e2a52-84b4-4c4b-9d55-0a1f1d6a9e03");
    EXPECT_EQ((*manifest.history)[1].actorLabel, "iCloud");

    // The basis without a capture time goes; an unrecognised source is kept as written.
    ASSERT_TRUE(manifest.readingBases);
    ASSERT_EQ(manifest.readingBases->size(), 2u);
    EXPECT_EQ(manifest.readingBases->at("7").text, "the opening words");
    EXPECT_EQ(manifest.readingBases->at("12").source.raw(), "cloud-sketch");

    EXPECT_FALSE(manifest.documentId);  // null reads as none
    EXPECT_EQ(manifest.blockIdentities->at("7").fingerprint, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(manifest.pages.at("9").updatedAt, at(1714559460));  // an offset is read as the instant it names
    EXPECT_EQ(manifest.readingAnchorWidths->at("9"), 300);

    // Pages whose key is no whole number, or that have no page file, are left out of the sidecar.
    auto sidecar = manifest.sidecar("paper-1", [](const std::string& key) -> std::optional<std::string> {
        if (key == "12") return std::nullopt;
        return "drawing " + key;
    });
    std::vector<std::string> keys;
    for (const auto& [key, page] : sidecar.pages) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"7", "9"}));

    // Written back, the unknown key is gone and the kept elements stay.
    auto reread = InkSidecar::Manifest::decode(InkSidecar::Manifest(sidecar).encode());
    EXPECT_EQ(reread.history, manifest.history);
    EXPECT_EQ(reread.readingBases, manifest.readingBases);
    EXPECT_EQ(reread.strokeIDs, manifest.strokeIDs);
}

TEST(InkManifest, StrictValuesFailTheWholeManifest) {
    const std::string base = fixture("required-only.json");
    const std::pair<const char*, std::string> cases[] = {
        {"a number inside strokeIDs", fixture("stroke-id-number.json")},
        {"a date with a fraction of a second", fixture("fractional-date.json")},
        {"not JSON", "{\"fileId\":"},
        {"not an object", "[]"},
        {"no fileId", replaced(base, R"("fileId":"paper-1",)", "")},
        {"no tombstones", replaced(base, R"(,"tombstones":{})", "")},
        {"a fractional schema version", replaced(base, R"("schemaVersion":1)", R"("schemaVersion":1.5)")},
        {"a page without its time", replaced(base, R"({"updatedAt":"2024-05-01T12:00:00Z"})", "{}")},
        {"a date without a zone", replaced(base, R"("2024-05-01T12:34:56Z")", R"("2024-05-01T12:34:56")")},
        {"history not an array", replaced(base, "}}", R"(}},"history":{})")},
        {"readingBases not an object", replaced(base, "}}", R"(}},"readingBases":[])")},
        {"an identity without prefix120",
         replaced(base, "}}", R"(}},"blockIdentities":{"0":{"blockID":"b","kind":"p","sourcePage":1}})")},
        {"a negative fingerprint",
         replaced(base, "}}",
                  R"(}},"blockIdentities":{"0":{"blockID":"b","kind":"p","sourcePage":1,"prefix120":"","fingerprint":-1}})")},
        {"a width as text", replaced(base, "}}", R"(}},"readingAnchorWidths":{"0":"wide"})")},
        {"a space as a number", replaced(base, "}}", R"(}},"readingSpaces":{"0":2})")},
        {"a bad tombstone date", replaced(base, R"("tombstones":{})", R"("tombstones":{"1":"yesterday"})")},
    };
    for (const auto& [name, text] : cases)
        EXPECT_THROW(InkSidecar::Manifest::decode(text), RecordCodingError) << name;
}

TEST(InkManifest, TheFileIdIsKeptOnlyWhenItIsASafeFileName) {
    const std::string base = fixture("required-only.json");
    const std::pair<std::string, std::string> cases[] = {
        {"paper-1", "paper-1"},  {"", "requested-id"},     {"..", "requested-id"},
        {"a/b", "requested-id"}, {"ZX 81", "requested-id"}, {"KEY_9.v2", "KEY_9.v2"},
    };
    for (const auto& [written, kept] : cases)
        EXPECT_EQ(read(replaced(base, R"("paper-1")", '"' + written + '"')).fileId, kept) << written;
    EXPECT_EQ(read(fixture("unsafe-file-id.json")).fileId, "requested-id");
}

TEST(InkManifest, ASidecarSurvivesItsManifest) {
    auto sidecar = filledSidecar();
    auto text = InkSidecar::Manifest(sidecar).encode();
    auto manifest = InkSidecar::Manifest::decode(text);
    EXPECT_EQ(manifest, InkSidecar::Manifest(sidecar));
    EXPECT_EQ(manifest.sidecar("other", everyPageFile()), sidecar);
    // The same sidecar always gives the same bytes.
    EXPECT_EQ(InkSidecar::Manifest(manifest.sidecar("other", everyPageFile())).encode(), text);
}

TEST(InkManifest, TimesAreWrittenInWholeSeconds) {
    auto sidecar = filledSidecar();
    sidecar.updatedAt = at(1714566896) + std::chrono::milliseconds(750);
    auto back = read(InkSidecar::Manifest(sidecar).encode());
    EXPECT_EQ(back.updatedAt, at(1714566896));
    EXPECT_NE(back, sidecar);
}

TEST(InkManifest, NumbersJSONCannotHoldRefuseToEncode) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto width = filledSidecar();
        width.readingAnchorWidths["7"] = bad;
        auto region = filledSidecar();
        region.readingBases["7"].region = std::vector<double>{0, 0, bad, 10};
        for (const auto& sidecar : {width, region}) {
            try {
                InkSidecar::Manifest(sidecar).encode();
                ADD_FAILURE() << "encoded " << bad;
            } catch (const RecordCodingError& error) {
                EXPECT_EQ(error.code(), RecordCodingError::Code::nonFiniteNumber);
            }
        }
    }
}

TEST(InkManifest, EqualityComparesMapsAsMapsAndHistoriesInOrder) {
    InkSidecar a("paper-1", std::nullopt, at(100)), b("paper-1", std::nullopt, at(100));
    a.pages["1"] = {at(10), "one"};
    a.pages["2"] = {at(20), "two"};
    a.strokeTombstones["X"] = at(5);
    a.strokeTombstones["Y"] = at(6);
    b.strokeTombstones["Y"] = at(6);
    b.pages["2"] = {at(20), "two"};
    b.strokeTombstones["X"] = at(5);
    b.pages["1"] = {at(10), "one"};
    EXPECT_EQ(a, b);

    auto first = InkHistoryEntry::make(at(10), InkHistoryAction::drew, 1, "Desk");
    auto second = InkHistoryEntry::make(at(20), InkHistoryAction::erased, 2, "Desk");
    a.history = {first, second};
    b.history = {second, first};
    EXPECT_NE(a, b);

    b.history = a.history;
    b.pages["1"].updatedAt += std::chrono::nanoseconds(1);
    EXPECT_NE(a, b);

    // A manifest's absent field is not its empty one.
    InkSidecar::Manifest withEmpty(a), withoutHistory(a);
    withEmpty.history = std::vector<InkHistoryEntry>{};
    withoutHistory.history.reset();
    EXPECT_NE(withEmpty, withoutHistory);
}

TEST(InkManifest, PageKeysReadAsWholeNumbers) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0},        {"12", 12},           {"+7", 7},       {"-3", -3},
        {"007", 7},      {"", std::nullopt},   {"+", std::nullopt}, {" 7", std::nullopt},
        {"7a", std::nullopt}, {"1.0", std::nullopt}, {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt}, {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [key, number] : cases) EXPECT_EQ(InkSidecar::pageNumber(key), number) << key;
}

TEST(InkHistoryEntry, NewEntriesHaveLowerCaseUUIDsAndHashByValue) {
    auto entry = InkHistoryEntry::make(at(10), InkHistoryAction::restoredFromBackup, 3, "iCloud");
    EXPECT_EQ(entry.id.size(), 36u);
    EXPECT_EQ(entry.id.find_first_of("ABCDEF"), std::string::npos);
    auto copy = entry;
    EXPECT_EQ(std::hash<InkHistoryEntry>()(copy), std::hash<InkHistoryEntry>()(entry));
    copy.actorLabel = "Desk";
    EXPECT_NE(copy, entry);
    EXPECT_NE(InkHistoryEntry::make(at(10), InkHistoryAction::drew, 3, "x").id,
              InkHistoryEntry::make(at(10), InkHistoryAction::drew, 3, "x").id);
}
