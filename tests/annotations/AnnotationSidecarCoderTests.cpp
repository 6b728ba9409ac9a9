#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/AnnotationSidecarDateCoding.h"
#include "Quillar/foundation/records/RecordCodingError.h"

namespace quillar {
namespace {

std::string golden() {
    return platform::readFile(QUILLAR_SOURCE_ROOT "/tests/annotations/fixtures/golden.lexomir-annotations");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TimePoint at(std::int64_t milliseconds) { return TimePoint(std::chrono::milliseconds(milliseconds)); }

TEST(AnnotationSidecarCoderTests, GoldenFileReadsAndWritesByteForByte) {
    const std::string bytes = golden();
    const AnnotationDocumentFile file = AnnotationSidecarCoder::decode(bytes);
    EXPECT_EQ(AnnotationSidecarCoder::encode(file), bytes);

    ASSERT_EQ(file.annotations.size(), 5u);
    std::vector<AnnotationKind> kinds;
    for (const auto& a : file.annotations) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, (std::vector<AnnotationKind>{AnnotationKind::highlight, AnnotationKind::stickyNote,
                                                  AnnotationKind::underline, AnnotationKind::freeText,
                                                  AnnotationKind::image}));
    const TextAnnotation& highlight = file.annotations[0];
    EXPECT_EQ(highlight.anchor->blockFingerprint, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(highlight.text, "A/B testing in naïve “models”");
    EXPECT_EQ(highlight.lastModified, at(1709647690123));  // 2024-03-05T14:08:10.123Z
    EXPECT_EQ(highlight.positions[0].topLeft.y, 700.5);
    EXPECT_EQ(file.annotations[2].positions[0].bottomRight.x, 1e-7);
    EXPECT_EQ(file.annotations[2].conflictKind, AnnotationConflictKind::edited);
    EXPECT_EQ(file.annotations[3].fontSize, 14.0);
    EXPECT_EQ(file.annotations[3].pendingOp, AnnotationPendingOp::delete_);
    ASSERT_EQ(file.changeLog.size(), 3u);
    EXPECT_EQ(file.changeLog[1].before, highlight);
    EXPECT_EQ(file.changeLog[2].summary, std::nullopt);
    EXPECT_EQ(file.schemaVersion, 1);
    EXPECT_EQ(file.supersededEmbeddedMarks, std::vector<std::string>{});

    // What the golden file shows about the written form.
    EXPECT_EQ(bytes.find("null"), std::string::npos);
    EXPECT_EQ(bytes.find("supersededEmbeddedMarks"), std::string::npos);
    EXPECT_NE(bytes.find("\"text\":\"A\\/B testing"), std::string::npos);
    EXPECT_NE(bytes.find("{\"ackedRemoteModified\":\"2024-03-05T14:08:11.999Z\",\"anchor\":{"), std::string::npos);
    EXPECT_NE(bytes.find("\"blockFingerprint\":18446744073709551615"), std::string::npos);
}

TEST(AnnotationSidecarCoderTests, DatesReadWithOrWithoutFractionAndWriteMilliseconds) {
    const std::string bytes = golden();
    const std::string written = "\"createdAt\":\"2024-03-05T14:07:09.000Z\"";
    for (const char* form : {"\"createdAt\":\"2024-03-05T14:07:09Z\"", "\"createdAt\":\"2024-03-05T15:07:09+01:00\"",
                             "\"createdAt\":\"2024-03-05T14:07:09.0009Z\"", "\"createdAt\":\"2024-03-05T14:07:09.0Z\""}) {
        const auto file = AnnotationSidecarCoder::decode(replaced(bytes, written, form));
        EXPECT_EQ(AnnotationSidecarCoder::encode(file), bytes) << form;
    }
    struct Case {
        const char* text;
        std::int64_t milliseconds;
    };
    for (Case c : {Case{"1970-01-01T00:00:00Z", 0}, Case{"1969-12-31T23:59:59.999Z", -1},
                   Case{"2024-02-29T23:59:59.9999999Z", 1709251199999}, Case{"2000-01-01T00:00:00-00:30", 946686600000}}) {
        auto parsed = AnnotationSidecarDateCoding::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, at(c.milliseconds)) << c.text;
    }
    EXPECT_EQ(AnnotationSidecarDateCoding::format(at(-1)), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(AnnotationSidecarDateCoding::format(at(1709647629123) + std::chrono::microseconds(999)),
              "2024-03-05T14:07:09.123Z") << "finer parts are dropped, not rounded";
    for (const char* bad : {"2024-03-05", "2024-03-05T14:07Z", "2024-03-05T14:07:09", "2024-03-05 14:07:09Z",
                            "2024-02-30T00:00:00Z", "2024-03-05T24:00:00Z", "2024-03-05T14:07:60Z",
                            "2024-03-05T14:07:09.Z", "2024-03-05T14:07:09.1234567890Z", "2024-03-05T14:07:09+0100",
                            "2024-03-05t14:07:09z", "+2024-03-05T14:07:09Z", "2024-03-05T14:07:09Z ", ""})
        EXPECT_EQ(AnnotationSidecarDateCoding::parse(bad), std::nullopt) << bad;
}

TEST(AnnotationSidecarCoderTests, AFileWithoutOptionalKeysReadsAsVersionOneWithEmptyLists) {
    const std::string legacy =
        R"({"fileId":"F1","updatedAt":"2024-03-05T14:07:09Z","annotations":[{"id":"x","kind":"highlight",)"
        R"("positions":[],"color":{"r":1,"g":2,"b":3},"lastModified":"2024-03-05T14:07:09.5Z","pendingOp":"none",)"
        R"("text":null,"unknownKey":{"deep":[1,2,3]}}],"changeLog":null,"somethingElse":true})";
    const auto file = AnnotationSidecarCoder::decode(legacy);
    EXPECT_EQ(file.schemaVersion, 1);
    EXPECT_TRUE(file.changeLog.empty());
    EXPECT_TRUE(file.suppressedRemoteAnnotationIDs.empty());
    EXPECT_TRUE(file.supersededEmbeddedMarks.empty());
    ASSERT_EQ(file.annotations.size(), 1u);
    EXPECT_EQ(file.annotations[0].createdAt, file.annotations[0].lastModified) << "createdAt falls back";
    EXPECT_EQ(file.annotations[0].text, std::nullopt) << "null reads as absent";
    EXPECT_EQ(AnnotationSidecarCoder::encode(file),
              R"({"annotations":[{"color":{"b":3,"g":2,"r":1},"createdAt":"2024-03-05T14:07:09.500Z","id":"x",)"
              R"("kind":"highlight","lastModified":"2024-03-05T14:07:09.500Z","pendingOp":"none","positions":[]}],)"
              R"("changeLog":[],"fileId":"F1","schemaVersion":1,"suppressedRemoteAnnotationIDs":[],)"
              R"("updatedAt":"2024-03-05T14:07:09.000Z"})");

    AnnotationDocumentFile marks = file;
    marks.schemaVersion = 7;
    marks.supersededEmbeddedMarks = {"m/1"};
    const std::string written = AnnotationSidecarCoder::encode(marks);
    EXPECT_NE(written.find(R"("supersededEmbeddedMarks":["m\/1"])"), std::string::npos) << written;
    EXPECT_EQ(AnnotationSidecarCoder::decode(written), marks);
}

TEST(AnnotationSidecarCoderTests, DamagedFilesFailAsAWhole) {
    const std::string bytes = golden();
    struct Case {
        const char* what;
        std::string text;
        std::optional<RecordCodingError::Code> code;  // none: a bad date
    };
    const std::vector<Case> cases = {
        {"kind ink", replaced(bytes, "\"kind\":\"image\"", "\"kind\":\"ink\""), RecordCodingError::Code::unknownRawValue},
        {"action moved", replaced(bytes, "\"action\":\"deleted\"", "\"action\":\"moved\""),
         RecordCodingError::Code::unknownRawValue},
        {"date without time", replaced(bytes, "\"updatedAt\":\"2024-03-07T10:00:00.000Z\"", "\"updatedAt\":\"2024-03-05\""),
         std::nullopt},
        {"page 1.5", replaced(bytes, "\"page\":4", "\"page\":1.5"), RecordCodingError::Code::wrongType},
        {"missing lastModified", replaced(bytes, "\"lastModified\":\"2024-03-06T09:00:00.500Z\",", ""),
         RecordCodingError::Code::missingValue},
        {"fingerprint -1", replaced(bytes, "18446744073709551615", "-1"), RecordCodingError::Code::numberOutOfRange},
        {"fingerprint 2^64", replaced(bytes, "18446744073709551615", "18446744073709551616"),
         RecordCodingError::Code::wrongType},
        {"pending operation", replaced(bytes, "\"pendingOp\":\"create\"", "\"pendingOp\":\"push\""),
         RecordCodingError::Code::unknownRawValue},
        {"conflict kind", replaced(bytes, "\"conflictKind\":\"edited\"", "\"conflictKind\":\"moved\""),
         RecordCodingError::Code::unknownRawValue},
        {"colour as text", replaced(bytes, "\"b\":0", "\"b\":\"0\""), RecordCodingError::Code::wrongType},
        {"missing fileId", replaced(bytes, "\"fileId\":\"ABCD1234\",", ""), RecordCodingError::Code::missingValue},
        {"history without actor", replaced(bytes, "\"actorDisplayName\":\"Linux (x86_64)\",", ""),
         RecordCodingError::Code::missingValue},
        {"date as number", replaced(bytes, "\"at\":\"2024-03-05T14:07:09.000Z\"", "\"at\":731000000"),
         RecordCodingError::Code::wrongType},
        {"truncated", bytes.substr(0, bytes.size() / 2), RecordCodingError::Code::malformedJSON},
        {"not an object", "[]", RecordCodingError::Code::wrongType},
    };
    for (const Case& c : cases) {
        try {
            AnnotationSidecarCoder::decode(c.text);
            ADD_FAILURE() << c.what << " decoded";
        } catch (const RecordCodingError& error) {
            EXPECT_EQ(std::optional(error.code()), c.code) << c.what << ": " << error.what();
        } catch (const AnnotationSidecarDateError& error) {
            EXPECT_EQ(c.code, std::nullopt) << c.what;
            EXPECT_STREQ(error.what(), "Bad date: 2024-03-05");
        }
    }
}

TEST(AnnotationSidecarCoderTests, NonFiniteNumbersRefuseToEncode) {
    AnnotationDocumentFile file = AnnotationSidecarCoder::decode(golden());
    for (auto spoil : std::vector<std::function<void(AnnotationDocumentFile&)>>{
             [](auto& f) { f.annotations[0].positions[1].bottomRight.y = std::nan(""); },
             [](auto& f) { f.annotations[3].fontSize = std::numeric_limits<double>::infinity(); },
             [](auto& f) { f.changeLog[1].before->rotation = -std::numeric_limits<double>::infinity(); }}) {
        AnnotationDocumentFile spoiled = file;
        spoil(spoiled);
        try {
            AnnotationSidecarCoder::encode(spoiled);
            ADD_FAILURE() << "encoded";
        } catch (const RecordCodingError& error) {
            EXPECT_EQ(error.code(), RecordCodingError::Code::nonFiniteNumber);
        }
    }
}

TEST(AnnotationSidecarCoderTests, TextsAndNumbersSurviveExactly) {
    AnnotationDocumentFile file;
    file.fileId = "F";
    TextAnnotation a;
    a.id = "x";
    a.text = std::string("slash / back\\slash \"quote\" \x01 tab\t") + "\u2028 \U0001F600";
    a.comment = std::string("bad \xed\xa0\x80 half");  // a lone surrogate cut out of UTF-16: written as U+FFFD
    a.positions = {{Point{0.1 + 0.2, -0.0}, Point{1e300, 5e-324}, std::numeric_limits<std::int64_t>::min()}};
    a.fontSize = 100.0;
    a.color = {std::numeric_limits<std::int64_t>::max(), -1, 0};
    file.annotations = {a};
    const std::string written = AnnotationSidecarCoder::encode(file);
    EXPECT_NE(written.find("\"fontSize\":100,"), std::string::npos) << "whole reals without a fraction";
    const auto back = AnnotationSidecarCoder::decode(written);
    EXPECT_EQ(back.annotations[0].text, a.text);
    const std::string comment = back.annotations[0].comment.value_or("");
    EXPECT_TRUE(comment.starts_with("bad \uFFFD") && comment.ends_with(" half")) << comment;
    EXPECT_EQ(comment.find('\xed'), std::string::npos);
    EXPECT_EQ(back.annotations[0].positions, a.positions);
    EXPECT_TRUE(std::signbit(back.annotations[0].positions[0].topLeft.y)) << "-0 keeps its sign";
    EXPECT_EQ(back.annotations[0].color, a.color);
    EXPECT_EQ(AnnotationSidecarCoder::encode(back), written);
}

}  // namespace
}  // namespace quillar
