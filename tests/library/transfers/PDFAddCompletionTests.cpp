// Completing a confirmed PDF add on the recording provider: the correcting patch, the rebuilt document, its place
// in the catalogue, the pending record, and the opening.
#include <gtest/gtest.h>

#include "Quillar/sync/PendingAddDocumentStore.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

using Pending = PendingAddDocumentStore::Pending;

CreatedZozuduItem createdItem() {
    CreatedZozuduItem created;
    created.id = "ITEM1";
    created.title = "Bravo";
    created.authors = {"Curie, Marie"};
    created.year = 2020;
    created.fileID = "ATT1";
    created.filehash = "0123456789abcdef0123456789abcdef";
    created.fileSize = 1234;
    return created;
}

std::vector<std::string> ids(const std::vector<RemoteDocument>& documents) {
    std::vector<std::string> result;
    for (const auto& d : documents) result.push_back(d.id);
    return result;
}

TEST(PDFAddCompletion, AnUnchangedConfirmationInsertsSortedClearsItsRecordAndOpens) {
    TransferWorld world;
    world.provider->storedFiles["ATT1"] = onePagePDF();
    world.model->setDocuments({libraryDocument("A", std::nullopt, "Alpha"), libraryDocument("C", std::nullopt, "Charlie")});
    PendingAddDocumentStore::save(Pending{.id = "ITEM1"});
    const auto created = createdItem();

    auto outcome = world.run(world.model->completePDFAdd(created, created.title, created.authors, created.year,
                                                         world.provider));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->fileId, "ATT1");
    EXPECT_TRUE(world.provider->api->patches.empty());
    EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"A", "ITEM1", "C"}));
    EXPECT_EQ(world.model->documents()[1].fileSize, 1234);
    EXPECT_EQ(world.model->documents()[1].fileLinkMode, "imported_file");
    EXPECT_EQ(PendingAddDocumentStore::load(), std::nullopt);

    // Completing it again replaces the entry; another add's record is left alone.
    PendingAddDocumentStore::save(Pending{.id = "OTHER"});
    world.run(world.model->completePDFAdd(created, created.title, created.authors, created.year, world.provider));
    EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"A", "ITEM1", "C"}));
    EXPECT_EQ(PendingAddDocumentStore::load(), (Pending{.id = "OTHER"}));
}

TEST(PDFAddCompletion, EditsArePatchedAndTheDocumentIsRebuiltFromTheItem) {
    struct Case {
        std::string title;
        std::vector<std::string> authors;
        std::optional<std::int64_t> year;
        ZozuduItemPatch patch;
    };
    ZozuduItemPatch first;
    first.title = "Bravo";  // an empty confirmed title keeps the created one
    first.creators = ZozuduCreatorWrite::authors({"Ada Lovelace"});
    ZozuduItemPatch second;
    second.title = "New Title";
    second.creators = ZozuduCreatorWrite::authors({"Curie, Marie"});  // no confirmed authors: the created ones
    second.date = "2021";
    const Case cases[] = {
        {"", {"Ada Lovelace"}, 0, first},
        {"New Title", {}, 2021, second},
    };
    for (const auto& c : cases) {
        TransferWorld world;
        world.provider->storedFiles["CHILD1"] = onePagePDF();
        ZozuduItemResponse item{"ITEM1", 7, {}};
        item.data.key = "ITEM1";
        item.data.title = "Title From Zozudu";
        item.data.creators = {{"author", "Ada", "Lovelace", std::nullopt}};
        item.data.date = "March 2019";
        item.data.doi = "https://doi.org/10.1/abc";
        world.provider->api->items["ITEM1"] = item;
        ZozuduItemResponse child{"CHILD1", 3, {}};
        child.data.md5 = "fedcba9876543210fedcba9876543210";
        world.provider->api->childAttachments["ITEM1"] = {child, ZozuduItemResponse{"CHILD2", 3, {}}};

        auto outcome = world.run(world.model->completePDFAdd(createdItem(), c.title, c.authors, c.year, world.provider));
        ASSERT_TRUE(outcome.value) << c.title;
        EXPECT_EQ(world.provider->api->patches, (std::vector<ZozuduItemPatch>{c.patch}));
        ASSERT_EQ(world.model->documents().size(), 1u);
        const auto& document = world.model->documents()[0];
        EXPECT_EQ(document.title, "Title From Zozudu");
        EXPECT_EQ(document.authors, (std::vector<std::string>{"Lovelace, Ada"}));
        EXPECT_EQ(document.year, 2019);
        EXPECT_EQ(document.doi, "10.1/abc");
        EXPECT_EQ(document.fileID, "CHILD1");
        EXPECT_EQ(document.filehash, "fedcba9876543210fedcba9876543210");
        EXPECT_EQ(document.fileSize, std::nullopt);
        EXPECT_EQ(outcome.value->fileId, "CHILD1");
    }
}

TEST(PDFAddCompletion, AFailedRequestChangesNothing) {
    TransferWorld world;
    PendingAddDocumentStore::save(Pending{.id = "ITEM1"});
    world.provider->log->fail("fetchChildAttachments", std::make_exception_ptr(ZozuduAPIError::notFound()));
    auto outcome = world.run(world.model->completePDFAdd(createdItem(), "Changed", {}, std::nullopt, world.provider));
    EXPECT_TRUE(outcome.errorAs<ZozuduAPIError>());
    EXPECT_TRUE(world.model->documents().empty());
    EXPECT_EQ(PendingAddDocumentStore::load(), (Pending{.id = "ITEM1"}));
}

}  // namespace
}  // namespace quillar::test
