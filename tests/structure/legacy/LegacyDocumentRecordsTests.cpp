#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentASTStore.h"

namespace quillar::ShippedStructure11 {
namespace {

using nlohmann::json;

DocumentBlock bareBlock() {
    DocumentBlock block;
    block.id = "block-1";
    block.kind = DocumentBlockKind::figure;
    block.readingOrder = 3;
    return block;
}

TEST(LegacyDocumentRecords, BareBlockLeavesOutItsOptionalKeys) {
    json encoded = json::parse(encodeDocumentBlock(bareBlock()));
    for (const char* key : {"text", "sectionId", "captionBlockId", "fingerprint", "inlineMath"})
        EXPECT_FALSE(encoded.contains(key)) << key;
    EXPECT_EQ(encoded.size(), 6u);
    EXPECT_EQ(encoded["kind"], "figure");
    for (const char* key : {"quads", "lineMap", "sectionPath"}) EXPECT_EQ(encoded[key], json::array()) << key;
    EXPECT_EQ(decodeDocumentBlock(encodeDocumentBlock(bareBlock())), bareBlock());
}

TEST(LegacyDocumentRecords, FullBlockRoundTripsWithExactFingerprintAndSnakeCaseQuads) {
    DocumentBlock block = bareBlock();
    block.text = "Text";
    block.sectionId = "heuristic-block-0";
    block.captionBlockId = "block-2";
    block.fingerprint = std::numeric_limits<std::uint64_t>::max();
    block.quads = {AnnotationPosition{{1.5, 700}, {300.25, 650}, 2}};
    block.lineMap = {DocumentBlockLine{1, 40, 4, 0, 9.5}};
    block.inlineMath = std::vector<DocumentInlineMathSpan>{{0, 2, block.quads[0], 9.5, true}};
    const std::string text = encodeDocumentBlock(block);
    EXPECT_NE(text.find("\"fingerprint\":18446744073709551615"), std::string::npos) << text;
    json encoded = json::parse(text);
    EXPECT_EQ(encoded["quads"][0]["top_left"]["x"], 1.5);
    EXPECT_EQ(encoded["quads"][0]["page"], 2);
    EXPECT_EQ(encoded["inlineMath"][0]["suppressed"], true);
    EXPECT_EQ(decodeDocumentBlock(text), block);
}

TEST(LegacyDocumentRecords, OutlineDestinationKeysFollowPresence) {
    DocumentOutlineNode node{"outline-1", "Intro", 0, std::nullopt, {}, {}};
    DocumentOutlineNode child{"outline-2", "Part", 1, DocumentDestination{3, std::nullopt}, {}, {"b"}};
    DocumentOutlineNode pointed{"outline-3", "More", 1, DocumentDestination{4, Point{10, 20.5}}, {}, {}};
    node.children = {child, pointed};
    DocumentAST ast;
    ast.outline = {node};
    json encoded = json::parse(encodeDocumentAST(ast));
    EXPECT_FALSE(encoded["outline"][0].contains("destination"));
    EXPECT_EQ(encoded["outline"][0]["children"][0]["destination"], json({{"page", 3}}));
    EXPECT_EQ(encoded["outline"][0]["children"][1]["destination"]["point"], json({10, 20.5}));
    EXPECT_EQ(decodeDocumentAST(encodeDocumentAST(ast)), ast);
}

TEST(LegacyDocumentRecords, EnvelopeWritesDatesAsMillisecondNumbers) {
    DocumentASTStore::Envelope envelope;
    envelope.contentSha1 = std::string(40, 'a');
    envelope.savedAt = TimePoint(std::chrono::milliseconds(1700000000123));
    envelope.ast.builtAt = TimePoint(std::chrono::milliseconds(1600000000000));
    envelope.ast.source = DocumentStructureSource::mixed;
    json encoded = json::parse(DocumentASTStore::encode(envelope));
    ASSERT_TRUE(encoded["savedAt"].is_number());
    EXPECT_EQ(encoded["savedAt"].get<double>(), 1700000000123.0);
    ASSERT_TRUE(encoded["ast"]["builtAt"].is_number());
    EXPECT_EQ(encoded["ast"]["builtAt"].get<double>(), 1600000000000.0);
    EXPECT_EQ(encoded["estimatorVersion"], 11);
    EXPECT_EQ(encoded["ast"]["source"], "mixed");
    EXPECT_EQ(DocumentASTStore::decode(DocumentASTStore::encode(envelope)).ast, envelope.ast);
}

TEST(LegacyDocumentRecords, NonFiniteRealFailsEncodingInsteadOfBecomingNull) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        DocumentASTStore::Envelope envelope;
        DocumentBlock block = bareBlock();
        block.lineMap = {DocumentBlockLine{0, 0, 1, 0, bad}};
        envelope.ast.blocks = {block};
        EXPECT_THROW(DocumentASTStore::encode(envelope), RecordCodingError);
        envelope.ast.blocks[0].lineMap.clear();
        envelope.ast.blocks[0].quads = {AnnotationPosition{{bad, 1}, {2, 0}, 1}};
        EXPECT_THROW(DocumentASTStore::encode(envelope), RecordCodingError);
    }
}

TEST(LegacyDocumentRecords, NegativeZeroEqualsZeroAndHashesAlike) {
    DocumentBlock a = bareBlock(), b = bareBlock();
    a.lineMap = {DocumentBlockLine{0, 0, 1, 0, 0.0}};
    b.lineMap = {DocumentBlockLine{0, 0, 1, 0, -0.0}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    b.lineMap[0].fontSize.reset();
    EXPECT_NE(a, b);
}

TEST(LegacyDocumentRecords, DecodingRefusesMissingKeysWrongTypesAndUnknownCases) {
    json good = json::parse(encodeDocumentBlock(bareBlock()));
    json missing = good;
    missing.erase("readingOrder");
    json wrongType = good;
    wrongType["quads"] = "none";
    json unknownKind = good;
    unknownKind["kind"] = "sidebar";
    for (const json& bad : {missing, wrongType, unknownKind})
        EXPECT_THROW(decodeDocumentBlock(bad.dump()), RecordCodingError) << bad.dump();
}

}  // namespace
}  // namespace quillar::ShippedStructure11
