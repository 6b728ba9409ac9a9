#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Platform/files/AppFolders.h"
#include "Quillar/reader/softdark/document/SoftDarkDocumentDelegate.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using test::PDFPaneTestDocuments;

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

TEST(SoftDarkPDFDocument, PagesAreMadeOncePerIndexAndTokensNameTheIdentityOrAnObjectNeverSeenBefore) {
    const std::string bytes = PDFPaneTestDocuments::textPages(5);
    auto first = SoftDarkPDFDocument::fromBytes(bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page(4), first->page(4));
    EXPECT_EQ(first->page(5), nullptr);
    first->setCacheIdentity("id");
    EXPECT_EQ(first->page(4)->cacheToken(), "id#page4");

    // Two documents of one identity share tokens, so an image baked on one serves the other.
    auto second = SoftDarkPDFDocument::fromBytes(bytes);
    second->setCacheIdentity("id");
    EXPECT_EQ(second->page(4)->cacheToken(), first->page(4)->cacheToken());

    // Without an identity each document object has its own, also against a document made after one is freed.
    auto unnamed = SoftDarkPDFDocument::fromBytes(bytes);
    const std::string freedToken = unnamed->page(1)->cacheToken();
    EXPECT_NE(freedToken, SoftDarkPDFDocument::fromBytes(bytes)->page(1)->cacheToken());
    unnamed.reset();
    auto later = SoftDarkPDFDocument::fromBytes(bytes);
    EXPECT_NE(later->page(1)->cacheToken(), freedToken);
    EXPECT_TRUE(later->page(1)->cacheToken().ends_with("#page1"));

    // A token is fixed at first use, also against a later identity, and a page whose document is gone shares nothing.
    auto page = later->page(2);
    const std::string token = page->cacheToken();
    later->setCacheIdentity("other");
    EXPECT_EQ(page->cacheToken(), token);
    auto orphan = SoftDarkPDFDocument::fromBytes(bytes)->page(3);
    EXPECT_EQ(orphan->cacheToken().find("#page"), std::string::npos);

    EXPECT_EQ(SoftDarkPDFDocument::fromBytes("not a pdf"), nullptr);
}

TEST(SoftDarkPDFDocument, ThreadsAskingForATokenTheFirstTimeGetTheSameOne) {
    auto document = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(1));
    auto page = document->page(0);
    std::string a, b;
    std::thread one([&] { a = page->cacheToken(); });
    std::thread two([&] { b = page->cacheToken(); });
    one.join();
    two.join();
    EXPECT_EQ(a, b);
}

TEST(SoftDarkDocumentDelegate, WritesPrivateFilesItOwnsAndKeepsWhatItAdopts) {
    test::IsolatedAppFolders folders;
    const fs::path temporary = platform::AppFolders::privateTemporary();
    fs::path kept;
    {
        SoftDarkDocumentDelegate delegate;
        const auto first = delegate.writeBackingFile("%PDF-1 first");
        const auto second = delegate.writeBackingFile("%PDF-1 second");
        ASSERT_TRUE(first && second);
        const auto files = filesIn(temporary);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0], *second);
        EXPECT_TRUE(files[0].filename().string().starts_with("lexomir-soft-dark-"));
        struct stat info {};
        ASSERT_EQ(::stat(second->c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        std::ifstream in(*second);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "%PDF-1 second");

        // Adopting its own file keeps it owned: it still goes with the delegate.
        delegate.adoptBackingFile(second);
        EXPECT_TRUE(delegate.ownsBackingFile());
    }
    EXPECT_TRUE(filesIn(temporary).empty());

    {
        SoftDarkDocumentDelegate delegate;
        const auto written = delegate.writeBackingFile("%PDF-1 mine");
        kept = temporary / "somebody-elses.pdf";
        std::ofstream(kept) << "%PDF-1";
        delegate.adoptBackingFile(kept);  // the owned earlier file goes
        EXPECT_FALSE(fs::exists(*written));
        EXPECT_FALSE(delegate.ownsBackingFile());
        EXPECT_EQ(delegate.backingFileURL(), kept);
    }
    EXPECT_TRUE(fs::exists(kept));  // an adopted file outlives its delegate

    // A document keeps its delegate, and so its file, alive.
    auto document = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(1));
    auto delegate = std::make_shared<SoftDarkDocumentDelegate>();
    const auto file = delegate->writeBackingFile("%PDF-1");
    document->setRetainedDelegate(delegate);
    delegate.reset();
    EXPECT_TRUE(fs::exists(*file));
    document.reset();
    EXPECT_FALSE(fs::exists(*file));
}

struct SwitchedOn {
    SwitchedOn() { SoftDarkPDF::setEnabled(true); }
    ~SwitchedOn() { SoftDarkPDF::setEnabled(false); }
};

// The brightest colour byte of a bgrx8 bitmap (the unused fourth byte left out).
int brightestLevel(const platform::Bitmap& bitmap) {
    int brightest = 0;
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
        if (i % 4 != 3) brightest = std::max<int>(brightest, bitmap.pixels[i]);
    return brightest;
}

TEST(SoftDarkPDFPage, ImagesAreDarkInSoftDarkAndLightInsideABakeOrWithoutIt) {
    auto document = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(1));
    auto page = document->page(0);

    const platform::Bitmap light = page->renderImage({153, 198});
    ASSERT_EQ(light.width, 153);
    ASSERT_EQ(light.height, 198);
    EXPECT_EQ(light.format, platform::Bitmap::Format::bgrx8);
    EXPECT_EQ(brightestLevel(light), 255);
    EXPECT_EQ(page->renderImage({0, 198}).width, 0);

    SwitchedOn on;
    const platform::Bitmap dark = page->renderImage({100, 50});  // stretched to any size
    ASSERT_EQ(dark.width, 100);
    ASSERT_EQ(dark.height, 50);
    // Baked dark: nothing brighter than the light ink on dark paper.
    EXPECT_GE(brightestLevel(dark), 31);
    EXPECT_LE(brightestLevel(dark), 220);

    {
        SoftDarkPDF::BakingScope baking;
        EXPECT_EQ(brightestLevel(page->renderImage({153, 198})), 255);
    }
    // The draw entry: dark here, the page's own drawing when forwarding or inside a disabled scope.
    const Rect top(0, 0, 612, 100);
    EXPECT_LE(brightestLevel(*page->draw(top, 1)), 220);
    EXPECT_EQ(brightestLevel(*page->forwardDrawToPDFKit(top, 1)), 255);
    EXPECT_FALSE(SoftDarkPDF::isForwardingToPDFKit());
    SoftDarkPDF::withDisabled([&] { EXPECT_EQ(brightestLevel(*page->draw(top, 1)), 255); });
}

TEST(SoftDarkPDFPage, PerPageStateSwapsUnderItsLock) {
    auto document = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(1));
    auto page = document->page(0);
    EXPECT_EQ(page->swapLastAppliedAnnotationSignature(7), std::nullopt);
    EXPECT_EQ(page->swapLastAppliedAnnotationSignature(std::nullopt), 7u);
    EXPECT_FALSE(page->cachedRasterRegions());
    page->setCachedRasterRegions({Rect(1, 2, 3, 4)});
    EXPECT_EQ(page->cachedRasterRegions()->size(), 1u);
    page->setOffMainBakeFailed(true);
    EXPECT_TRUE(page->offMainBakeFailed());

    EXPECT_EQ(page->document(), document);
    std::unique_lock lock(SoftDarkPDF::renderLock());
    document->marks(lock).quillarAnnotatedPageIndices.insert(0);
    EXPECT_EQ(document->marks(lock).quillarAnnotatedPageIndices.size(), 1u);
}

}  // namespace
}  // namespace quillar
