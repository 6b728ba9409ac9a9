#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/catalog/list/LibrarySortOrder.h"
#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/catalog/records/RemoteGroup.h"

namespace quillar {
namespace {

using nlohmann::json;

const json minimalDocument = json::parse(
    R"({"id":"ABCD1234","title":"A Paper","authors":["Ada Lovelace"],"tags":[],"keywords":[],"authored":false})");

// The shared catalogue in English, whatever the machine's language.
class EnglishTexts {
public:
    EnglishTexts() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
    }
    ~EnglishTexts() { L10nCatalog::setSharedForTesting(nullptr); }
};

TimePoint at(std::int64_t secondsSince1970) { return TimePoint(std::chrono::seconds(secondsSince1970)); }

TEST(RemoteDocumentJSON, DecodingIsStrictAboutTheSixPlainKeysOnly) {
    struct Case {
        const char* what;
        json document;
        bool decodes;
    };
    std::vector<Case> cases;
    for (const char* key : {"id", "title", "authors", "tags", "keywords", "authored"}) {
        json missing = minimalDocument;
        missing.erase(key);
        cases.push_back({key, missing, false});
        json null = minimalDocument;
        null[key] = nullptr;
        cases.push_back({key, null, false});
    }
    json wrongType = minimalDocument;
    wrongType["authored"] = "no";
    cases.push_back({"authored as text", wrongType, false});
    json nullOptionals = minimalDocument;
    for (const char* key : {"year", "fileID", "created", "citationCount", "fileInZFS"}) nullOptionals[key] = nullptr;
    cases.push_back({"optional keys null", nullOptionals, true});
    json unknownKey = minimalDocument;
    unknownKey["somethingNew"] = 1;
    cases.push_back({"an unknown key", unknownKey, true});
    json badCount = minimalDocument;
    badCount["citationCount"] = json::parse(R"({"source":"Crossref"})");
    cases.push_back({"a citation count without count", badCount, false});

    for (const auto& c : cases) {
        if (c.decodes) {
            RemoteDocument decoded = decodeRemoteDocument(c.document.dump());
            EXPECT_FALSE(decoded.year || decoded.fileID || decoded.created || decoded.citationCount) << c.what;
        } else {
            EXPECT_THROW(decodeRemoteDocument(c.document.dump()), RecordCodingError) << c.what;
        }
    }
}

TEST(RemoteDocumentJSON, MinimalDocumentWritesExactlyTheSixPlainKeys) {
    RemoteDocument document = decodeRemoteDocument(minimalDocument.dump());
    json written = json::parse(encodeRemoteDocument(document));
    EXPECT_EQ(written, minimalDocument);
    EXPECT_EQ(written.size(), 6u);
}

TEST(RemoteDocumentJSON, EveryFieldRoundTripsWithDatesAsWholeSecondsInUTC) {
    RemoteDocument document{.id = "K1",
                            .title = "T",
                            .authors = {"A B", "C"},
                            .year = 2021,
                            .fileID = "F1",
                            .filehash = "abc",
                            .fileSize = 5'000'000'000,
                            .created = at(1714979289),  // 2024-05-06T07:08:09Z
                            .modified = at(0),
                            .groupID = "77",
                            .doi = "10.1/x",
                            .arxiv = "2101.00001",
                            .tags = {"t"},
                            .keywords = {"k"},
                            .authored = true,
                            .source = "Journal",
                            .volume = "3",
                            .issue = "4",
                            .pages = "1-9",
                            .citationKey = "smith2021",
                            .citationCount = ZozuduExtraField::CitationCount{12, std::nullopt},
                            .readStatus = "read",
                            .fileLinkMode = "imported_file",
                            .fileName = "p.pdf",
                            .filePath = "storage:p.pdf",
                            .fileMtime = -1,
                            .fileInZFS = false};
    std::string encoded = encodeRemoteDocument(document);
    json written = json::parse(encoded);
    EXPECT_EQ(written["created"], "2024-05-06T07:08:09Z");
    EXPECT_EQ(written["modified"], "1970-01-01T00:00:00Z");
    EXPECT_EQ(written["citationCount"], json::parse(R"({"count":12})"));
    EXPECT_EQ(written.size(), 27u);
    RemoteDocument decoded = decodeRemoteDocument(encoded);
    EXPECT_EQ(decoded, document);
    EXPECT_EQ(std::hash<RemoteDocument>()(decoded), std::hash<RemoteDocument>()(document));

    document.citationCount->source = "Crossref";
    EXPECT_EQ(json::parse(encodeRemoteDocument(document))["citationCount"],
              json::parse(R"({"count":12,"source":"Crossref"})"));
    document.created = at(1714979289) + std::chrono::milliseconds(500);
    EXPECT_EQ(json::parse(encodeRemoteDocument(document))["created"], "2024-05-06T07:08:09Z");
}

TEST(RemoteDocumentJSON, DatesInAnyOtherFormAreRefused) {
    for (const char* text : {"2024-05-06T07:08:09.5Z", "2024-05-06T07:08:09+01:00", "2024-05-06T07:08:09",
                             "2024-05-06 07:08:09Z", "2024-02-30T07:08:09Z", "2024-05-06T24:00:00Z",
                             "2024-05-06T07:08:60Z", "2024-05-06t07:08:09z", "9999-12-31T23:59:59Z"}) {
        json document = minimalDocument;
        document["created"] = text;
        EXPECT_THROW(decodeRemoteDocument(document.dump()), RecordCodingError) << text;
    }
    json numeric = minimalDocument;
    numeric["modified"] = 1714979289;
    EXPECT_THROW(decodeRemoteDocument(numeric.dump()), RecordCodingError);
}

TEST(CollectionAndGroupJSON, IdAndNameAreRequiredTheRestMayBeNull) {
    RemoteCollection collection = decodeRemoteCollection(R"({"id":"C1","name":"Reading","parentID":null})");
    EXPECT_EQ(collection, (RemoteCollection{"C1", "Reading", std::nullopt, std::nullopt}));
    EXPECT_EQ(encodeRemoteCollection(collection), R"({"id":"C1","name":"Reading"})");
    EXPECT_THROW(decodeRemoteCollection(R"({"id":"C1"})"), RecordCodingError);

    RemoteGroup group = decodeRemoteGroup(R"({"id":"9","name":"Lab","role":"admin"})");
    EXPECT_EQ(group.role, "admin");
    EXPECT_FALSE(group.accessLevel);
    EXPECT_THROW(decodeRemoteGroup(R"({"name":"Lab"})"), RecordCodingError);
}

TEST(LibrarySortOrder, RawValuesAreTheCaseNamesAndNothingElse) {
    EnglishTexts english;
    std::vector<std::string> raws;
    for (LibrarySortOrder order : allLibrarySortOrders()) {
        raws.emplace_back(rawValue(order));
        EXPECT_EQ(enumFromRawValue(std::type_identity<LibrarySortOrder>{}, rawValue(order)), order);
    }
    EXPECT_EQ(raws, (std::vector<std::string>{"title", "addedNewest", "yearNewest", "modifiedNewest", "citationsMost"}));
    for (const char* other : {"citations", "Title", ""})
        EXPECT_FALSE(enumFromRawValue(std::type_identity<LibrarySortOrder>{}, other)) << other;
    EXPECT_EQ(labelKey(LibrarySortOrder::citationsMost), "library.sort.citations");
    EXPECT_EQ(localizedLabel(LibrarySortOrder::title), "Title");
}

TEST(LibraryCollectionFilter, IdentityEqualityAndLabels) {
    EnglishTexts english;
    using Filter = LibraryCollectionFilter;
    EXPECT_EQ(Filter::collection("Reading"), Filter::collection("Reading"));
    EXPECT_NE(Filter::collection("Reading"), Filter::collection("reading"));
    EXPECT_NE(Filter::collection(""), Filter(Filter::Kind::all));
    EXPECT_NE(Filter::collection("trash"), Filter(Filter::Kind::trash));
    EXPECT_EQ(Filter::collection("a:b: c").id(), "collection:a:b: c");
    EXPECT_EQ(Filter::collection("x").localizedLabel(), "");
    EXPECT_EQ(Filter::collection("x").systemImage(), "folder");

    std::unordered_set<std::string> ids;
    std::unordered_set<Filter> filters;
    for (const Filter& view : Filter::fixedViews()) {
        ids.insert(view.id());
        filters.insert(view);
        EXPECT_NE(view.localizedLabel(), view.labelKey()) << view.id() << " has no English text";
    }
    filters.insert(Filter::collection("all"));
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(filters.size(), 11u);
    EXPECT_EQ(Filter(Filter::Kind::myPublications).id(), "myPublications");
    EXPECT_EQ(Filter(Filter::Kind::myPublications).systemImage(), "person.text.rectangle");
    EXPECT_EQ(Filter(Filter::Kind::recentlyAdded).labelKey(), "library.filter.recently_added");
}

TEST(RemoteGroup, RoleAccessAndSubtitleTexts) {
    EnglishTexts english;
    struct Case {
        std::optional<std::string> role;
        std::optional<std::string> access;
        std::string subtitle;
    };
    const Case cases[] = {
        {"NORMAL", std::nullopt, "Member"},
        {"Owner", "private", "Owner · Private"},
        {"admin", "Invite-Only", "Admin · Invite only"},
        {"member", "INVITE_ONLY", "Member · Invite only"},
        {"Reviewer", "Public-Open", "Reviewer · Public-Open"},
        {std::nullopt, std::nullopt, "Unknown role"},
        {"", "", "Unknown role"},
    };
    for (const auto& c : cases) {
        RemoteGroup group{"1", "Lab", c.access, c.role};
        EXPECT_EQ(group.subtitle(), c.subtitle) << c.role.value_or("<none>");
    }
    EXPECT_EQ((RemoteGroup{"1", "Lab", std::nullopt, "Normal"}).normalizedRole(), "member");
    EXPECT_EQ((RemoteGroup{"1", "Lab", std::nullopt, "Reviewer"}).normalizedRole(), "reviewer");
}

}  // namespace
}  // namespace quillar
