// The annotation requests against a loopback Zozudu (reads, creates, guarded patches and deletes, the provider's
// annotation calls) and the conversions between Zozudu annotations and the system's remote records.
#include <gtest/gtest.h>

#include <memory>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/zozudu/UnavailableZozuduProvider.h"
#include "Quillar/zozudu/ZozuduAnnotationAPI.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationJSON.h"
#include "Quillar/zozudu/transport/ZozuduTransport.h"
#include "tests/support/FakeZozuduWebAPI.h"

namespace quillar::test {
namespace {

using Code = ZozuduAPIError::Code;
using Position = RemoteAnnotationDTO::Position;

template <class F>
ZozuduAPIError thrown(F&& f) {
    try {
        f();
    } catch (const ZozuduAPIError& error) {
        return error;
    }
    ADD_FAILURE() << "nothing was thrown";
    return ZozuduAPIError::notImplemented("nothing thrown");
}

struct ZozuduAnnotationAPITest : ::testing::Test {
    FakeZozuduWebAPI web;
    std::shared_ptr<ZozuduTransport> transport;
    ZozuduAnnotationAPI api;

    ZozuduAnnotationAPITest() {
        platform::DataRequestOptions options;
        options.allowsLoopbackHTTP = true;
        options.timeoutSeconds = 10;
        transport = std::make_shared<ZozuduTransport>(
            web.baseURL(), [this] { return ZozuduAPIKeyLookup::found(web.apiKey); }, options,
            [](double, std::stop_token) {});
        api = ZozuduAnnotationAPI(transport);
        DiagnosticsLog::resetForTesting();
    }
    ~ZozuduAnnotationAPITest() override { DiagnosticsLog::resetForTesting(); }

    ZozuduAnnotationPatch colourPatch() {
        ZozuduAnnotationPatch patch;
        patch.annotationColor = "#00ff00";
        return patch;
    }
};

TEST_F(ZozuduAnnotationAPITest, PatchRepeatsOnceAfterAStaleVersion) {
    const auto key = web.addAnnotation("/users/7", "ATT");
    // Another client changed the annotation between our read and our PATCH, once.
    web.script("PATCH", FakeZozuduWebAPI::status(412, "Item has been modified"));
    auto patched = api.patchAnnotation("7", key, colourPatch(), std::nullopt);
    EXPECT_EQ(patched.annotationColor, "#00ff00");
    EXPECT_EQ(web.requests("PATCH").size(), 2u);
    EXPECT_EQ(web.requests("GET").size(), 3u);

    web.script("PATCH", FakeZozuduWebAPI::status(412, "Item has been modified"));
    web.script("PATCH", FakeZozuduWebAPI::status(412, "Item has been modified"));
    auto error = thrown([&] { api.patchAnnotation("7", key, colourPatch(), std::nullopt); });
    EXPECT_EQ(error.statusCode(), 412);
}

TEST_F(ZozuduAnnotationAPITest, PatchUnderAnExpectedVersionReadsNothingFirstAndKeepsThe412) {
    const auto key = web.addAnnotation("/users/7", "ATT");
    const auto stale = web.itemVersion(key);
    web.touch(key);
    auto error = thrown([&] { api.patchAnnotation("7", key, colourPatch(), std::nullopt, stale); });
    EXPECT_EQ(error.statusCode(), 412);
    ASSERT_EQ(web.requests("PATCH").size(), 1u);
    EXPECT_EQ(web.requests("PATCH")[0].header("If-Unmodified-Since-Version"), std::to_string(stale));
    EXPECT_TRUE(web.requests("GET").empty());
}

TEST_F(ZozuduAnnotationAPITest, DeletingGuardsByVersionAndAMissingItemSendsNoDelete) {
    const auto key = web.addAnnotation("/groups/9", "ATT");
    api.deleteAnnotation("7", key, "9");
    EXPECT_FALSE(web.hasItem(key));
    ASSERT_EQ(web.requests("DELETE").size(), 1u);
    EXPECT_EQ(web.requests("DELETE")[0].path(), "/groups/9/items/" + key);

    api.deleteAnnotation("7", key, "9");
    EXPECT_EQ(web.requests("DELETE").size(), 1u);
}

TEST_F(ZozuduAnnotationAPITest, CreateReadsBackOrReportsTheRefusal) {
    RemoteAnnotationDTO record;
    record.type = "highlight";
    record.text = "marked";
    record.documentID = "ATT";
    record.color = RemoteAnnotationDTO::Color{255, 212, 0};
    record.positions = {Position{{10, 20}, {50, 8}, 3}};
    auto write = *ZozuduAnnotationWrite::fromRemote(record);
    auto created = api.createAnnotation("7", write, std::nullopt);
    EXPECT_TRUE(web.hasItem(created.key));
    EXPECT_EQ(created.annotationText, "marked");
    EXPECT_EQ(created.parentItem, "ATT");

    const std::string longMessage(300, 'm');
    web.script("POST", FakeZozuduWebAPI::status(
                           200, R"({"success":{},"failed":{"0":{"code":400,"message":")" + longMessage + R"("}}})"));
    auto refused = thrown([&] { api.createAnnotation("7", write, std::nullopt); });
    EXPECT_EQ(refused.statusCode(), 400);
    EXPECT_EQ(refused.body(), longMessage);
    auto lines = DiagnosticsLog::recentLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("annotation create refused (highlight)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("400 " + std::string(200, 'm')), std::string::npos);
    EXPECT_EQ(lines[0].find(std::string(201, 'm')), std::string::npos);

    web.script("POST", FakeZozuduWebAPI::status(200, R"({"success":{},"failed":{}})"));
    auto empty = thrown([&] { api.createAnnotation("7", write, std::nullopt); });
    EXPECT_EQ(empty.statusCode(), 200);
    EXPECT_EQ(empty.body(), "No successful annotation in response");
}

struct AnnotatingProvider final : ZozuduProvider {
    std::shared_ptr<const ZozuduAnnotationAPI> api;
    std::string userID() const override { return "7"; }
    std::shared_ptr<const ZozuduAnnotationAPI> annotationAPI() const override { return api; }
    // what the annotation tests do not reach
    std::shared_ptr<ZozuduLibraryAPI> libraryAPI() const override { return nullptr; }
    std::vector<RemoteDocument> documents(const std::optional<std::string>&, const Progress&, std::stop_token) override {
        return {};
    }
    std::vector<RemoteCollection> collections(const std::optional<std::string>&, std::stop_token) override { return {}; }
    std::vector<RemoteDocument> trashedDocuments(const std::optional<std::string>&, std::stop_token) override {
        return {};
    }
    Membership lastDocumentsMembership() const override { return {}; }
    void addToCollection(const std::string&, const std::string&, std::stop_token) override {}
    void removeFromCollection(const std::string&, const std::string&, std::stop_token) override {}
    std::vector<RemoteFile> attachments(const std::optional<std::string>&, const std::optional<std::string>&,
                                        std::stop_token) override {
        return {};
    }
    std::filesystem::path downloadAttachmentFile(const std::string&, const std::optional<std::string>&,
                                                 const std::string&, DownloadProgress, std::stop_token) override {
        return {};
    }
    CreatedZozuduItem addPDF(const std::string&, const std::string&, const ZozuduPDFAddMetadata&,
                             const std::optional<std::string>&, const std::optional<WebDAVAccount>&,
                             const std::optional<PendingAddDocumentStore::ResumePoint>&, std::optional<TimePoint>,
                             const PDFAddCallbacks&, std::stop_token) override {
        return {};
    }
};

TEST_F(ZozuduAnnotationAPITest, TheProviderListsAndPushesRecords) {
    AnnotatingProvider provider;
    provider.api = std::make_shared<ZozuduAnnotationAPI>(transport);
    web.addAnnotation("/users/7", "ATT", "", 55);
    web.addAnnotation("/users/7", "ATT", R"("annotationType":"ink","annotationPosition":"{\"pageIndex\":0,\"paths\":[[1,2]]}")");
    auto records = provider.fetchAnnotations("ATT", {});
    ASSERT_EQ(records.size(), 1u);  // ink stays out
    EXPECT_EQ(records[0].profileID, "55");
    EXPECT_EQ(records[0].documentID, "ATT");

    RemoteAnnotationDTO orphan;
    orphan.documentID = "  \n";
    auto refused = thrown([&] { provider.pushAnnotation(orphan); });
    EXPECT_EQ(refused.statusCode(), 400);
    EXPECT_EQ(refused.body(), "Annotation is missing parent attachment key");

    RemoteAnnotationDTO note;
    note.id = "OLDKEY";
    note.type = "sticky_note";
    note.text = "remember";
    note.documentID = "ATT";
    note.positions = {Position{{100, 200}, {100, 200}, 2}};
    auto pushed = provider.pushAnnotation(note);
    EXPECT_NE(pushed.id, "OLDKEY");
    EXPECT_EQ(pushed.type, "note");
    EXPECT_EQ(pushed.text, "remember");
    EXPECT_EQ(pushed.positions, (std::vector<Position>{Position{{89, 189}, {111, 211}, 2}}));
}

TEST(UnavailableZozuduProviderAnnotations, EveryCallIsNotImplementedAndSendsNothing) {
    FakeZozuduWebAPI web;
    UnavailableZozuduProvider provider;
    EXPECT_FALSE(provider.annotationAPI());
    RemoteAnnotationDTO record;
    record.documentID = "ATT";
    const std::function<void()> calls[] = {
        [&] { provider.fetchAnnotations("ATT", {}); },
        [&] { provider.listAnnotations("ATT"); },
        [&] { provider.pushAnnotation(record); },
        [&] { provider.annotationSortIndex({}, "ATT"); },
    };
    for (const auto& call : calls) EXPECT_EQ(thrown(call).code(), Code::notImplemented);
    EXPECT_TRUE(web.requests().empty());
}

TEST(ZozuduAnnotationConversions, GeometryColoursAndTypes) {
    // positions on pages 4 and 2 go on page index 1, corners normalised and rounded
    auto json = ZozuduAnnotationAPI::positionJSON({Position{{100.0625, 20}, {10, -100.0625}, 4}, Position{{1, 2}, {3, 4}, 2}});
    EXPECT_EQ(json, R"({"pageIndex":1,"rects":[[10.0,-100.063,100.063,20.0],[1.0,2.0,3.0,4.0]]})");
    EXPECT_EQ(ZozuduAnnotationAPI::positionJSON({}), R"({"pageIndex":0})");
    EXPECT_EQ(ZozuduAnnotationAPI::hexColor(RemoteAnnotationDTO::Color{300, -5, 128}), "#ff0080");
    EXPECT_FALSE(ZozuduAnnotationAPI::hexColor(std::nullopt));

    const std::vector<std::pair<std::string, std::optional<std::array<std::int64_t, 3>>>> colours{
        {"#FFD400", std::array<std::int64_t, 3>{255, 212, 0}},
        {"##ffd400##", std::array<std::int64_t, 3>{255, 212, 0}},
        {"#ffd40", std::nullopt},
        {"#ffd4000", std::nullopt},
        {"#ffz400", std::nullopt}};
    for (const auto& [text, expected] : colours) {
        auto colour = ZozuduAnnotationAPI::parseHexColor(text);
        ASSERT_EQ(colour.has_value(), expected.has_value()) << text;
        if (colour) {
            EXPECT_EQ((std::array<std::int64_t, 3>{colour->r, colour->g, colour->b}), *expected) << text;
        }
    }

    for (auto [word, type] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {"Sticky_Note", "note"}, {"NOTE", "note"}, {"underline", "underline"}, {"Text", "text"},
             {"ink", "ink"}, {"image", "image"}, {"squiggle", "highlight"}, {std::nullopt, "highlight"}}) {
        EXPECT_EQ(ZozuduAnnotationAPI::zozuduAnnotationType(word), type) << word.value_or("(none)");
    }
    EXPECT_EQ(zozuduAnnotationDate("2025-03-01T09:15:42Z"),
              std::chrono::system_clock::time_point(std::chrono::seconds(1740820542)));
    EXPECT_FALSE(zozuduAnnotationDate(""));
    EXPECT_FALSE(zozuduAnnotationDate("yesterday"));
}

TEST(ZozuduAnnotationConversions, RecordsInBothDirections) {
    // lenient decode: type of the wrong kind, no key, position as text that is no JSON
    auto odd = decodeZozuduAnnotation(R"({"annotationType":7,"annotationPosition":"{oops","parentItem":"P"})");
    EXPECT_EQ(odd.annotationType, ZozuduAnnotation::AnnotationType::unknown);
    EXPECT_EQ(odd.key, "");
    EXPECT_FALSE(odd.annotationPosition);
    EXPECT_THROW(decodeZozuduAnnotation(R"({"annotationText":5})"), ZozuduDecodeFailure);
    auto nested = decodeZozuduAnnotation(
        R"({"key":"N","annotationType":"note","annotationText":"t","annotationComment":"c",)"
        R"("annotationPosition":{"pageIndex":2,"rects":[[1,2,3,4],[5,6]]},"parentItem":"P",)"
        R"("dateAdded":"2025-03-01T09:15:42Z"})");
    auto record = ZozuduAnnotationAPI::remoteRecord(nested);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text, "c");
    EXPECT_FALSE(record->comment);
    EXPECT_EQ(record->positions, (std::vector<Position>{Position{{1, 2}, {3, 4}, 3}}));
    EXPECT_EQ(record->documentID, "P");
    EXPECT_TRUE(record->created);
    EXPECT_FALSE(ZozuduAnnotationAPI::remoteRecord(decodeZozuduAnnotation(
        R"({"annotationType":"highlight","annotationPosition":"{\"pageIndex\":0,\"rects\":[[1,2,3]]}"})")));

    auto row = decodeZozuduAnnotationResponse(R"({"data":{},"meta":{"createdByUser":{"username":"someone"}}})");
    EXPECT_FALSE(row.createdByUserID());

    RemoteAnnotationDTO text;
    text.type = "text";
    text.text = "boxed";
    text.documentID = " ATT ";
    text.positions = {Position{{0, 10}, {40, 0}, 1}};
    auto write = ZozuduAnnotationWrite::fromRemote(text);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->parentItem, "ATT");
    EXPECT_EQ(write->annotationComment, "boxed");
    EXPECT_FALSE(write->annotationText);
    EXPECT_EQ(write->annotationPageLabel, "1");
    EXPECT_EQ(write->annotationPosition, R"({"pageIndex":0,"rects":[[0.0,0.0,40.0,10.0]],"fontSize":14.0,"rotation":0.0})");
    EXPECT_EQ(encodeZozuduAnnotationWrites({*write}),
              R"([{"itemType":"annotation","parentItem":"ATT","annotationType":"text","annotationComment":"boxed",)"
              R"("annotationPageLabel":"1","annotationPosition":"{\"pageIndex\":0,\"rects\":[[0.0,0.0,40.0,10.0]],)"
              R"(\"fontSize\":14.0,\"rotation\":0.0}"}])");
}

}  // namespace
}  // namespace quillar::test
