#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/structure/model/DocumentAST.h"
#include "tests/structure/DocumentASTSamples.h"

namespace quillar {
namespace {

using nlohmann::json;
using test::completeSampleAST;
using test::region;

RecordCodingError decodeFailure(const std::string& text) {
    try {
        decodeDocumentAST(text);
    } catch (const RecordCodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded: " << text;
    return RecordCodingError(RecordCodingError::Code::malformedJSON, "");
}

TEST(DocumentASTJSON, CompleteASTRoundTripsExactly) {
    DocumentAST ast = completeSampleAST();
    std::string encoded = encodeDocumentAST(ast);
    DocumentAST decoded = decodeDocumentAST(encoded);
    EXPECT_EQ(decoded, ast);
    EXPECT_EQ(encodeDocumentAST(decoded), encoded);
    EXPECT_EQ(decoded.builtAt, ast.builtAt);
    EXPECT_EQ(decoded.blocks[0].fingerprint, std::numeric_limits<std::uint64_t>::max());
    ASSERT_TRUE(decoded.hiddenTextDrops.has_value());
    EXPECT_TRUE(decoded.hiddenTextDrops->empty());
    EXPECT_TRUE(decoded.blocks[1].inlineMath.has_value());
    EXPECT_FALSE(decoded.blocks[1].lineCrops.has_value());
}

TEST(DocumentASTJSON, WrittenFormKeepsAbsentAndEmptyApartAndIntegersExact) {
    std::string encoded = encodeDocumentAST(completeSampleAST());
    EXPECT_NE(encoded.find("\"fingerprint\":18446744073709551615"), std::string::npos);
    EXPECT_EQ(encoded.find("null"), std::string::npos);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(encoded.rfind("{\"fileId\":", 0), 0u) << "keys follow the declaration order";

    json written = json::parse(encoded);
    EXPECT_EQ(written["hiddenTextDrops"], json::array());
    EXPECT_EQ(written["builtAt"].get<double>(), 1700000000000.5);
    const json& figure = written["blocks"][2];
    EXPECT_FALSE(figure.contains("text"));
    EXPECT_FALSE(figure.contains("inlineMath"));
    EXPECT_EQ(figure["lineMap"], json::array());
    EXPECT_EQ(figure["sectionPath"], json::array());
    EXPECT_EQ(written["blocks"][0]["scripts"][1]["kind"], "sub");
    EXPECT_EQ(written["blocks"][0]["quads"][0],
              json::parse(R"({"top_left":{"x":72.5,"y":712.75},"bottom_right":{"x":540.0,"y":700.25},"page":1})"));
    const json& outline = written["outline"][0];
    EXPECT_EQ(outline["destination"], json::parse(R"({"page":1})"));
    EXPECT_EQ(outline["children"][0]["destination"]["point"], json::parse("[72.0,640.5]"));
    EXPECT_FALSE(written["outline"][1].contains("destination"));
}

TEST(DocumentASTJSON, AbsentListStaysAbsent) {
    DocumentAST ast = completeSampleAST();
    ast.overlaidLineDrops.reset();
    std::string encoded = encodeDocumentAST(ast);
    EXPECT_EQ(encoded.find("overlaidLineDrops"), std::string::npos);
    EXPECT_FALSE(decodeDocumentAST(encoded).overlaidLineDrops.has_value());
}

json minimalAST() {
    return json::parse(R"({"fileId":"F","schemaVersion":4,"source":"heuristic","outline":[],
        "blocks":[{"id":"b","kind":"paragraph","quads":[],"readingOrder":0,"lineMap":[],"sectionPath":[]}],
        "citationMentions":[],"builtAt":0})");
}

TEST(DocumentASTJSON, DecodingFailsAsAWholeAndNamesTheKeyPath) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        RecordCodingError::Code code;
        std::string keyPath;
    };
    const std::vector<Case> cases = {
        {"unknown block kind", [](json& j) { j["blocks"][0]["kind"] = "sidebar"; },
         RecordCodingError::Code::unknownRawValue, "blocks[0].kind"},
        {"null id", [](json& j) { j["blocks"][0]["id"] = nullptr; }, RecordCodingError::Code::missingValue,
         "blocks[0].id"},
        {"missing required key", [](json& j) { j.erase("citationMentions"); },
         RecordCodingError::Code::missingValue, "citationMentions"},
        {"real where an integer belongs", [](json& j) { j["blocks"][0]["readingOrder"] = 1.5; },
         RecordCodingError::Code::wrongType, "blocks[0].readingOrder"},
        {"integer beyond 64 bits", [](json& j) { j["blocks"][0]["readingOrder"] = 9223372036854775808ULL; },
         RecordCodingError::Code::numberOutOfRange, "blocks[0].readingOrder"},
        {"negative fingerprint", [](json& j) { j["blocks"][0]["fingerprint"] = -1; },
         RecordCodingError::Code::numberOutOfRange, "blocks[0].fingerprint"},
        {"unknown source", [](json& j) { j["source"] = "Heuristic"; }, RecordCodingError::Code::unknownRawValue,
         "source"},
        {"text as a number", [](json& j) { j["blocks"][0]["text"] = 3; }, RecordCodingError::Code::wrongType,
         "blocks[0].text"},
        {"point with one number", [](json& j) { j["outline"] = json::parse(R"([{"id":"o","title":"t","level":0,
             "destination":{"page":1,"point":[1]},"children":[],"blockIds":[]}])"); },
         RecordCodingError::Code::wrongType, "outline[0].destination.point"},
        {"quad without a page", [](json& j) {
             j["blocks"][0]["quads"] = json::parse(R"([{"top_left":{"x":0,"y":1},"bottom_right":{"x":1,"y":0}}])"); },
         RecordCodingError::Code::missingValue, "blocks[0].quads[0].page"},
    };
    for (const auto& c : cases) {
        json document = minimalAST();
        c.change(document);
        RecordCodingError error = decodeFailure(document.dump());
        EXPECT_EQ(error.code(), c.code) << c.name;
        EXPECT_EQ(error.keyPath(), c.keyPath) << c.name;
    }
    EXPECT_EQ(decodeFailure("{\"fileId\":").code(), RecordCodingError::Code::malformedJSON);
}

TEST(DocumentASTJSON, NullOptionalsReadAsAbsentAndUnknownKeysAreIgnored) {
    json document = minimalAST();
    document["blocks"][0]["text"] = nullptr;
    document["blocks"][0]["futureField"] = {{"deep", 1}};
    document["blocks"][0]["lineMap"] = json::parse(
        R"([{"pageIndex":0,"pdfStartIndex":0,"utf16Length":1,"blockTextOffset":0,"fontSize":null,"x":true}])");
    document["renderer"] = "v2";
    document["overlaidLineDrops"] = nullptr;
    DocumentAST ast = decodeDocumentAST(document.dump());
    EXPECT_FALSE(ast.blocks[0].text.has_value());
    EXPECT_FALSE(ast.blocks[0].lineMap[0].fontSize.has_value());
    EXPECT_FALSE(ast.overlaidLineDrops.has_value());
}

TEST(DocumentASTJSON, NonFiniteNumbersRefuseToEncode) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        DocumentAST ast = completeSampleAST();
        ast.blocks[0].lineCrops->at(1).quad.bottomRight.y = bad;
        try {
            encodeDocumentAST(ast);
            ADD_FAILURE() << "encoded a non-finite number";
        } catch (const RecordCodingError& error) {
            EXPECT_EQ(error.code(), RecordCodingError::Code::nonFiniteNumber);
            EXPECT_EQ(error.keyPath(), "blocks[0].lineCrops[1].quad.bottom_right.y");
        }
    }
}

TEST(DocumentASTEquality, TextsCompareByCanonicalEquivalenceAndHashAlike) {
    DocumentAST composed = completeSampleAST();
    DocumentAST decomposed = composed;
    composed.blocks[0].text = "caf\u00e9";
    decomposed.blocks[0].text = "cafe\u0301";
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<DocumentAST>{}(composed), std::hash<DocumentAST>{}(decomposed));
    std::unordered_set<DocumentBlock> blocks{composed.blocks[0]};
    EXPECT_EQ(blocks.count(decomposed.blocks[0]), 1u);
    decomposed.blocks[0].text = "cafe";
    EXPECT_NE(composed, decomposed);
}

TEST(DocumentASTEquality, FieldsOrderAndNumbersDecide) {
    DocumentAST ast = completeSampleAST();

    DocumentAST rebuilt = ast;
    rebuilt.builtAt += std::chrono::milliseconds(1);
    EXPECT_NE(ast, rebuilt);

    DocumentAST reordered = ast;
    std::swap(reordered.blocks[0], reordered.blocks[1]);
    EXPECT_NE(ast, reordered);

    DocumentAST emptied = ast;
    emptied.overlaidLineDrops = std::vector<DocumentOverlaidLineDrops>{};
    DocumentAST absent = ast;
    absent.overlaidLineDrops.reset();
    EXPECT_NE(emptied, absent);

    DocumentBlock positiveZero = ast.blocks[2];
    DocumentBlock negativeZero = positiveZero;
    positiveZero.quads[0].topLeft.x = 0.0;
    negativeZero.quads[0].topLeft.x = -0.0;
    EXPECT_EQ(positiveZero, negativeZero);
    EXPECT_EQ(std::hash<DocumentBlock>{}(positiveZero), std::hash<DocumentBlock>{}(negativeZero));

    DocumentBlock withNaN = positiveZero;
    withNaN.quads[0].bottomRight.y = std::nan("");
    EXPECT_FALSE(withNaN == withNaN);
}

}  // namespace
}  // namespace quillar
