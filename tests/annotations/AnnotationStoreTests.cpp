#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/store/AnnotationStore.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class AnnotationStoreTests : public ::testing::Test {
protected:
    AnnotationStoreTests() : clock_(std::make_shared<ManualClock>()) {
        DiagnosticsLog::resetForTesting();
        Clock::setShared(clock_);
    }
    ~AnnotationStoreTests() override {
        Clock::setShared(nullptr);
        DiagnosticsLog::resetForTesting();
    }

    fs::path root() const { return AccountDataRoot::activeRoot(); }
    fs::path storeSidecar(const std::string& id) const { return root() / "annotations" / (id + ".lexomir-annotations"); }

    static TextAnnotation annotation(const std::string& id, AnnotationPendingOp op = AnnotationPendingOp::none) {
        TextAnnotation a;
        a.id = id;
        a.text = "text of " + id;
        a.createdAt = a.lastModified = TimePoint(std::chrono::seconds(1'700'000'000));
        a.pendingOp = op;
        return a;
    }
    static AnnotationDocumentFile file(const std::string& fileId, std::vector<TextAnnotation> annotations) {
        AnnotationDocumentFile f;
        f.fileId = fileId;
        f.updatedAt = TimePoint(std::chrono::seconds(1'700'000'100));
        f.annotations = std::move(annotations);
        return f;
    }
    static void write(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        platform::writeFileAtomically(path, bytes);
    }
    static std::vector<fs::path> quarantinedCopies(const fs::path& sidecar) {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(sidecar.parent_path()))
            if (entry.path().filename().string().starts_with(sidecar.filename().string() + ".corrupt-"))
                copies.push_back(entry.path());
        std::sort(copies.begin(), copies.end());
        return copies;
    }
    static bool logged(const std::string& text) {
        const auto lines = DiagnosticsLog::recentLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    }

    test::IsolatedAppFolders folders_;
    std::shared_ptr<ManualClock> clock_;
};

TEST_F(AnnotationStoreTests, AMissingSidecarLoadsFreshAndWritesNothing) {
    AnnotationStore store;
    const auto loaded = store.load("F1", std::nullopt);
    EXPECT_EQ(loaded.schemaVersion, 1);
    EXPECT_EQ(loaded.fileId, "F1");
    EXPECT_EQ(loaded.updatedAt, clock_->now());
    EXPECT_TRUE(loaded.annotations.empty() && loaded.changeLog.empty());
    EXPECT_FALSE(fs::exists(storeSidecar("F1")));
    EXPECT_EQ(store.annotationCounts("F1", std::nullopt), (std::pair<std::int64_t, std::int64_t>(0, 0)));

    // The cache answers only when asked not to reload.
    write(storeSidecar("F1"), AnnotationSidecarCoder::encode(file("F1", {annotation("a")})));
    EXPECT_TRUE(store.load("F1", std::nullopt, false).annotations.empty());
    EXPECT_EQ(store.load("F1", std::nullopt, true).annotations.size(), 1u);
    store.dropCachedFile("F1");

    EXPECT_THROW(store.load("../F1", std::nullopt), AnnotationStoreError) << "an id that is no file name";
}

TEST_F(AnnotationStoreTests, SaveKeepsThePreviousGenerationAndMirrorsByDocument) {
    AnnotationStore store;
    const auto first = file("F1", {annotation("a")});
    store.save(first, std::nullopt, "AB/CD");
    const fs::path sidecar = storeSidecar("F1");
    EXPECT_EQ(AnnotationSidecarCoder::decode(platform::readFile(sidecar)), first);
    EXPECT_FALSE(fs::exists(AnnotationStore::previousGenerationURL(sidecar)));
    const fs::path mirror = root() / "annotations-by-doc" / "AB_CD.lexomir-annotations";
    EXPECT_EQ(platform::readFile(mirror), platform::readFile(sidecar));

    const auto second = file("F1", {annotation("a"), annotation("b")});
    store.save(second, std::nullopt, "AB/CD");
    EXPECT_EQ(AnnotationSidecarCoder::decode(platform::readFile(AnnotationStore::previousGenerationURL(sidecar))), first);
    EXPECT_EQ(AnnotationSidecarCoder::decode(platform::readFile(AnnotationStore::previousGenerationURL(mirror))), first);
    EXPECT_EQ(store.load("F1", std::nullopt, false), second) << "the save is cached";

    // Beside a PDF the sidecar takes the PDF's name.
    const fs::path pdf = root() / "linked" / "paper.pdf";
    write(pdf, "%PDF-1.4");
    store.save(file("F2", {annotation("c")}), pdf, "local-F2");
    EXPECT_TRUE(fs::exists(root() / "linked" / "paper.lexomir-annotations"));
    EXPECT_FALSE(fs::exists(storeSidecar("F2")));
    EXPECT_EQ(store.load("F2", pdf).annotations.size(), 1u);

    // Nothing is written when the file cannot be encoded.
    auto spoiled = second;
    spoiled.annotations[0].fontSize = std::numeric_limits<double>::quiet_NaN();
    EXPECT_ANY_THROW(store.save(spoiled, std::nullopt, "AB/CD"));
    EXPECT_EQ(AnnotationSidecarCoder::decode(platform::readFile(sidecar)), second);
}

TEST_F(AnnotationStoreTests, ADamagedSidecarFallsBackToItsPreviousGenerationAndIsWrittenBack) {
    AnnotationStore store;
    const fs::path sidecar = storeSidecar("F1");
    const auto good = file("F1", {annotation("a"), annotation("b")});
    write(AnnotationStore::previousGenerationURL(sidecar), AnnotationSidecarCoder::encode(good));
    write(sidecar, "{not json");

    EXPECT_EQ(store.load("F1", std::nullopt), good);
    const auto copies = quarantinedCopies(sidecar);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(platform::readFile(copies[0]), "{not json") << "the damaged bytes are kept";
    EXPECT_TRUE(logged("[store] ! sidecar corrupt F1.lexomir-annotations \u00b7 9 bytes \u00b7 quarantined " +
                       copies[0].filename().string() + " \u00b7 "));
    EXPECT_TRUE(logged("[store] recovered F1.lexomir-annotations from previous generation"));

    // Written back: a second load (another store) finds the same, and the previous generation is untouched.
    AnnotationStore other;
    EXPECT_EQ(other.load("F1", std::nullopt), good);
    EXPECT_EQ(AnnotationSidecarCoder::decode(platform::readFile(AnnotationStore::previousGenerationURL(sidecar))), good);
    EXPECT_EQ(quarantinedCopies(sidecar).size(), 1u);
}

TEST_F(AnnotationStoreTests, ThePreviousGenerationsFileId) {
    AnnotationStore store;
    struct Case {
        const char* storedId;
        const char* expected;
    };
    for (Case c : {Case{"", "F1"}, Case{"OTHER", "OTHER"}}) {
        const fs::path sidecar = storeSidecar("F1");
        write(AnnotationStore::previousGenerationURL(sidecar), AnnotationSidecarCoder::encode(file(c.storedId, {})));
        write(sidecar, "[]");
        EXPECT_EQ(store.readSidecar(sidecar, "F1").fileId, c.expected);
    }
}

TEST_F(AnnotationStoreTests, ADamagedSidecarWithoutAUsablePreviousGenerationIsCorrupt) {
    AnnotationStore store;
    const fs::path sidecar = storeSidecar("F1");
    for (std::optional<std::string> previous : {std::optional<std::string>(), std::optional<std::string>("garbage")}) {
        if (previous) write(AnnotationStore::previousGenerationURL(sidecar), *previous);
        write(sidecar, R"({"fileId":"F1","updatedAt":"2024-03-05","annotations":[]})");
        try {
            store.load("F1", std::nullopt);
            ADD_FAILURE() << "loaded";
        } catch (const AnnotationStoreError& error) {
            EXPECT_EQ(error.code(), AnnotationStoreError::Code::corrupt);
            EXPECT_EQ(error.underlying(), "Bad date: 2024-03-05");
            EXPECT_TRUE(error.url().filename().string().starts_with("F1.lexomir-annotations.corrupt-")) << error.url();
            EXPECT_TRUE(fs::exists(error.url()));
        }
        EXPECT_FALSE(fs::exists(sidecar)) << "nothing written in its place";
    }
    // Two damaged files in one second keep both copies.
    EXPECT_EQ(quarantinedCopies(sidecar).size(), 2u);
    EXPECT_EQ(store.annotationCounts("F1", std::nullopt), (std::pair<std::int64_t, std::int64_t>(0, 0)));
    write(sidecar, "{}");
    EXPECT_EQ(store.annotationCounts("F1", std::nullopt), std::nullopt);
}

TEST_F(AnnotationStoreTests, AnUnreadableSidecarStaysWhereItIs) {
    AnnotationStore store;
    const fs::path sidecar = storeSidecar("F1");
    fs::create_directories(sidecar);  // a folder where the file should be cannot be read
    try {
        store.load("F1", std::nullopt);
        ADD_FAILURE() << "loaded";
    } catch (const AnnotationStoreError& error) {
        EXPECT_EQ(error.code(), AnnotationStoreError::Code::unreadable);
        EXPECT_EQ(error.url(), sidecar);
        EXPECT_NE(std::string(error.what()), "integrity.error.unreadable") << "a catalogue text";
    }
    EXPECT_TRUE(fs::is_directory(sidecar));
    EXPECT_TRUE(logged("[store] ! sidecar unreadable F1.lexomir-annotations"));
}

TEST_F(AnnotationStoreTests, CountsAndExistingFile) {
    AnnotationStore store;
    auto tombstone = annotation("b");
    tombstone.tombstonedAt = tombstone.lastModified;
    store.save(file("F1", {annotation("a"), tombstone, annotation("c", AnnotationPendingOp::delete_)}), std::nullopt,
               "D1");
    EXPECT_EQ(store.annotationCounts("F1", std::nullopt), (std::pair<std::int64_t, std::int64_t>(3, 1)));

    store.save(file("F2", {}), std::nullopt, "D2");
    EXPECT_EQ(store.existingFile(file("F2", {}), std::nullopt), std::nullopt) << "exists but holds nothing";
    EXPECT_EQ(store.existingFile(file("F3", {}), std::nullopt), std::nullopt);
    EXPECT_EQ(store.existingFile(file("F1", {}), std::nullopt)->annotations.size(), 3u);
}

TEST_F(AnnotationStoreTests, RestoringABackupMergesIntoTheMirrorAndThePapersSidecar) {
    std::vector<std::string> restored;
    auto observation = NotificationCenter::defaultCenter().addObserver(
        AnnotationStore::didRestoreSidecarNotification, nullptr,
        [&](const Notification& n) { restored.push_back(std::any_cast<std::string>(n.userInfo.at("fileId"))); });

    // The paper's PDF is stored: its sidecar lies beside it.
    write(root() / "files" / "F1.pdf", "%PDF-1.4");
    AnnotationStore store;
    store.save(file("F1", {annotation("local")}), root() / "files" / "F1.pdf", "GROUP/ITEM");

    auto incoming = file("F1", {annotation("backup")});
    AnnotationStore::restoreBackupSidecar("GROUP/ITEM", AnnotationSidecarCoder::encode(incoming));
    const auto mirror = AnnotationSidecarCoder::decode(
        platform::readFile(root() / "annotations-by-doc" / "GROUP_ITEM.lexomir-annotations"));
    const auto beside = AnnotationSidecarCoder::decode(platform::readFile(root() / "files" / "F1.lexomir-annotations"));
    for (const auto& merged : {mirror, beside}) {
        ASSERT_EQ(merged.annotations.size(), 2u);
        EXPECT_EQ(merged.annotations[0].id, "backup");
        EXPECT_EQ(merged.annotations[1].id, "local");
    }
    EXPECT_EQ(restored, std::vector<std::string>{"F1"}) << "the open paper hears of it";

    // A file naming no paper only updates the mirror.
    AnnotationStore::restoreBackupSidecar("ONLY", AnnotationSidecarCoder::encode(file("", {annotation("x")})));
    EXPECT_TRUE(fs::exists(root() / "annotations-by-doc" / "ONLY.lexomir-annotations"));
    EXPECT_EQ(restored.size(), 1u);

    // Damaged bytes are refused.
    EXPECT_ANY_THROW(AnnotationStore::restoreBackupSidecar("X", "{"));
    EXPECT_FALSE(fs::exists(root() / "annotations-by-doc" / "X.lexomir-annotations"));
}

TEST_F(AnnotationStoreTests, ARestoreNamingAnUnsafeFileIdWritesNothing) {
    try {
        AnnotationStore::restoreBackupSidecar("DOC", AnnotationSidecarCoder::encode(file("../x", {annotation("a")})));
        ADD_FAILURE() << "restored";
    } catch (const AnnotationStoreError& error) {
        EXPECT_EQ(error.code(), AnnotationStoreError::Code::unsafeFileId);
        EXPECT_EQ(error.underlying(), "../x");
    }
    EXPECT_FALSE(fs::exists(root() / "annotations-by-doc" / "DOC.lexomir-annotations"));
    EXPECT_FALSE(fs::exists(root() / "x.lexomir-annotations"));
    EXPECT_TRUE(logged("[store] ! restore refused for document DOC"));
    for (const auto& e : fs::recursive_directory_iterator(folders_.root()))
        EXPECT_EQ(e.path().string().find("lexomir-annotations"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace quillar
