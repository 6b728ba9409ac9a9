// The rename command over a stand-in rename service: what it writes (and never overwrites), which template it
// hands on, names that could leave the output folder, and the private working copy.
#include <gtest/gtest.h>

#include <sstream>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/app/RenamePaperFileCommand.h"
#include "Quillar/app/RenamePaperFileIntent.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/telemetry/AnalyticsService.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
namespace fs = std::filesystem;

namespace {

class FakeRenameService final : public PaperRenameServiceAPI {
public:
    std::optional<std::string> answer;
    bool unchanged = false;
    std::vector<Settings> settingsSeen;
    std::vector<std::string> namesSeen;
    std::vector<fs::path> workingCopies;
    int recorded = 0;

    Outcome renameImportedPDF(const fs::path& pdf, const std::string& currentName, const Settings& settings) override {
        settingsSeen.push_back(settings);
        namesSeen.push_back(currentName);
        workingCopies.push_back(pdf);
        Outcome outcome;
        outcome.filename = answer;
        outcome.unchanged = unchanged;
        if (!answer) outcome.reason = Outcome::Reason::notFound;
        return outcome;
    }
    void recordOutcome(const Outcome&, double) override { ++recorded; }
};

class FeatureRecorder final : public AnalyticsService {
public:
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        if (signal == "Feature.used") features.push_back(parameters.at("feature"));
    }
    std::vector<std::string> features;
};

const std::string pdfBytes = "%PDF-1.4\n% a paper\n%%EOF\n";

struct CommandFixture {
    test::PreferenceSandbox preferences;
    test::TemporaryFolder work;
    fs::path input = work / "scan 0042.pdf";
    fs::path output = work / "out";
    std::shared_ptr<FakeRenameService> service = std::make_shared<FakeRenameService>();
    std::shared_ptr<FeatureRecorder> analytics = std::make_shared<FeatureRecorder>();
    std::ostringstream out;
    std::ostringstream err;

    CommandFixture() {
        platform::writeFileAtomically(input, pdfBytes);
        fs::create_directories(output);
        AnalyticsService::install(analytics);
    }
    ~CommandFixture() { AnalyticsService::install(nullptr); }

    int run(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments{"--rename-paper-file", input.string(), "--output-dir", output.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RenamePaperFileCommand::run(arguments, out, err, service);
    }
    std::vector<std::string> outputFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(output)) names.push_back(entry.path().filename().string());
        return names;
    }
    bool privateFolderEmpty() const {
        return fs::is_empty(platform::AppFolders::privateTemporary());
    }
};

}  // namespace

TEST(RenamePaperFileCommand, WritesTheRenamedCopyAndLeavesTheInputAndNoWorkingCopy) {
    CommandFixture f;
    f.service->answer = "Curie (1903) Radioactive Substances.pdf";
    EXPECT_EQ(f.run(), RenamePaperFileCommand::done) << f.err.str();
    EXPECT_EQ(f.outputFiles(), std::vector<std::string>{"Curie (1903) Radioactive Substances.pdf"});
    EXPECT_EQ(platform::readFile(f.output / "Curie (1903) Radioactive Substances.pdf"), pdfBytes);
    EXPECT_EQ(platform::readFile(f.input), pdfBytes);
    EXPECT_NE(f.out.str().find("Renamed to Curie (1903) Radioactive Substances.pdf."), std::string::npos);
    EXPECT_EQ(f.service->namesSeen, std::vector<std::string>{"scan 0042.pdf"});
    ASSERT_EQ(f.service->workingCopies.size(), 1u);
    EXPECT_EQ(f.service->workingCopies[0].parent_path(), platform::AppFolders::privateTemporary());
    EXPECT_EQ(f.service->workingCopies[0].extension(), ".pdf");
    EXPECT_EQ(f.service->recorded, 1);
    EXPECT_TRUE(f.privateFolderEmpty());
    EXPECT_EQ(f.analytics->features, std::vector<std::string>{"rename_applied"});

    // A second run never replaces the file it wrote.
    platform::writeFileAtomically(f.output / "Curie (1903) Radioactive Substances.pdf", "mine");
    EXPECT_EQ(f.run(), RenamePaperFileCommand::fileFailure);
    EXPECT_EQ(platform::readFile(f.output / "Curie (1903) Radioactive Substances.pdf"), "mine");
    EXPECT_TRUE(f.privateFolderEmpty());
}

TEST(RenamePaperFileCommand, UnchangedAndUnidentifiedPapersWriteNothing) {
    struct Case {
        std::optional<std::string> answer;
        bool unchanged;
        const char* dialog;
    } cases[] = {
        {"scan 0042.pdf", true, "The file already has the right name."},
        {"scan 0042.pdf", false, "The file already has the right name."},
        {std::nullopt, false, "The paper could not be identified, so the file keeps its name."},
        {"..", false, "The paper could not be identified, so the file keeps its name."},
        {"", false, "The paper could not be identified, so the file keeps its name."},
    };
    for (const auto& c : cases) {
        CommandFixture f;
        f.service->answer = c.answer;
        f.service->unchanged = c.unchanged;
        EXPECT_EQ(f.run(), RenamePaperFileCommand::done);
        EXPECT_EQ(f.out.str(), std::string(c.dialog) + "\n");
        EXPECT_TRUE(f.outputFiles().empty());
        EXPECT_TRUE(f.privateFolderEmpty());
        EXPECT_TRUE(f.analytics->features.empty());
    }
}

TEST(RenamePaperFileCommand, ARenderedNameStaysOneFileInTheOutputFolder) {
    struct Case {
        std::string answer;
        std::string written;
    } cases[] = {
        {"../x.pdf", ".._x.pdf"},
        {"a/b\0c.pdf", "a_b_c.pdf"},
        {std::string(300, 'e') + ".pdf", std::string(251, 'e') + ".pdf"},
    };
    cases[1].answer = std::string("a/b\0c.pdf", 9);
    for (const auto& c : cases) {
        CommandFixture f;
        f.service->answer = c.answer;
        ASSERT_EQ(f.run(), RenamePaperFileCommand::done) << f.err.str();
        auto files = f.outputFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0], c.written);
        EXPECT_FALSE(fs::exists(f.work / "x.pdf"));
    }
    std::string name;
    for (int i = 0; i < 130; ++i) name += "\xC3\xA9";  // 260 bytes of "é"
    auto safe = RenamePaperFileIntent::safeFileName(name + ".pdf");
    ASSERT_TRUE(safe);
    EXPECT_LE(safe->size(), 255u);
    EXPECT_EQ(safe->substr(safe->size() - 4), ".pdf");
    EXPECT_EQ(static_cast<unsigned char>((*safe)[safe->size() - 5]), 0xA9);  // ends on a whole character
}

TEST(RenamePaperFileCommand, HandsOnTheTemplateParameterOnlyWhenItHoldsAToken) {
    struct Case {
        std::optional<std::string> parameter;
        std::string expected;
    } cases[] = {
        {std::nullopt, "{{year}} - {{title}}"},
        {" \t ", "{{year}} - {{title}}"},
        {"just text", "{{year}} - {{title}}"},
        {"{{unknown}}", "{{year}} - {{title}}"},
        {"  {{ TITLE }} ({{year}}) ", "  {{ TITLE }} ({{year}}) "},
    };
    for (const auto& c : cases) {
        CommandFixture f;
        Preferences::setRenameTemplate("{{year}} - {{title}}");
        std::vector<std::string> extra;
        if (c.parameter) extra = {"--template", *c.parameter};
        extra.push_back("--no-network-lookup");
        ASSERT_EQ(f.run(extra), RenamePaperFileCommand::done) << f.err.str();
        ASSERT_EQ(f.service->settingsSeen.size(), 1u);
        EXPECT_EQ(f.service->settingsSeen[0].templateText, c.expected) << (c.parameter ? *c.parameter : "none");
        EXPECT_FALSE(f.service->settingsSeen[0].segments.empty());
        EXPECT_FALSE(f.service->settingsSeen[0].allowsNetworkLookup);
        EXPECT_EQ(f.service->settingsSeen[0].titleThreshold, 0.86);
    }
}

TEST(RenamePaperFileCommand, ReportsUnavailableBadArgumentsAndUnreadableFiles) {
    CommandFixture f;
    std::ostringstream out, err;
    EXPECT_EQ(RenamePaperFileCommand::run({"--rename-paper-file", f.input.string()}, out, err, nullptr),
              RenamePaperFileCommand::unavailable);
    EXPECT_EQ(err.str(), "Renaming papers is not available in this build.\n");
    EXPECT_EQ(RenamePaperFileCommand::run({"--rename-paper-file", f.input.string()}, out, err),
              RenamePaperFileCommand::unavailable);  // nothing installed by default

    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--rename-paper-file"}, {"--rename-paper-file", "a.pdf", "--template"}, {"--rename-paper-file", "a.pdf", "--bogus"},
             {"--rename-paper-file", "a.pdf", "--rename-paper-file", "b.pdf"}}) {
        EXPECT_EQ(RenamePaperFileCommand::run(bad, out, err, f.service), RenamePaperFileCommand::usageError);
    }
    EXPECT_TRUE(RenamePaperFileCommand::isRequested({"--rename-paper-file", "x"}));
    EXPECT_FALSE(RenamePaperFileCommand::isRequested({"x.pdf"}));

    f.service->answer = "New.pdf";
    std::ostringstream missingErr;
    EXPECT_EQ(RenamePaperFileCommand::run({"--rename-paper-file", (f.work / "missing.pdf").string()}, out, missingErr,
                                          f.service),
              RenamePaperFileCommand::fileFailure);
    EXPECT_EQ(RenamePaperFileCommand::run({"--rename-paper-file", f.work.path().string()}, out, err, f.service),
              RenamePaperFileCommand::fileFailure);  // a folder is no file
    EXPECT_TRUE(f.service->namesSeen.empty());
    EXPECT_TRUE(f.privateFolderEmpty());
}
