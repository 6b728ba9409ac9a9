#pragma once
// A library screen's neighbours and flows that record what the screen asks of them, in order.
#include <string>
#include <vector>

#include "Quillar/library/screen/models/LibraryScreenFlows.h"
#include "Quillar/library/screen/models/LibraryScreenNeighbours.h"

namespace quillar::test {

class RecordingScreenNeighbours final : public LibraryScreenNeighbours, public LibraryScreenFlows {
public:
    using Done = LibraryScreenNeighbours::Done;
    using Files = LibraryScreenNeighbours::Files;
    std::vector<std::string> calls;
    bool handwritingAvailable = false;
    std::optional<QuillarAnalytics::FailureReason> welcomeFailure;
    std::optional<OpenPaper> localPaper;
    std::optional<std::filesystem::path> exportedTheme;
    bool themeOpen = true;

    void scanWatchFolderIfReady() override { calls.push_back("scanWatchFolder"); }
    void processIncomingPDFs() override { calls.push_back("processIncomingPDFs"); }
    void sizeClassChanged(SizeClass c) override {
        calls.push_back(c == SizeClass::compact ? "sizeClass:compact" : "sizeClass:regular");
    }
    void pathDepthChanged(int, int) override { calls.push_back("pathDepth"); }
    void handleAddPDFImport(const Files& f) override { calls.push_back("addPDFImport:" + f.front().string()); }
    void handleLinkedFilePick(const RemoteDocument& d, const Files&) override { calls.push_back("linkedFile:" + d.id); }
    void handleLinkedFolderPick(const Files&, const std::optional<RemoteDocument>&) override {
        calls.push_back("linkedFolder");
    }
    void openLocalPDFs(const Files& f) override { calls.push_back("openLocally:" + std::to_string(f.size())); }
    void returnToReader() override { calls.push_back("resumeOpenDocuments"); }
    void openDocumentAndWait(const RemoteDocument& d, QuillarAnalytics::ReaderVia via, Done done) override {
        calls.push_back("openDocument:" + d.id + ":" + QuillarAnalytics::rawValue(via));
        done();
    }
    void presentReader(const OpenPaper& p, QuillarAnalytics::ReaderVia via) override {
        calls.push_back("presentReader:" + p.fileId + ":" + QuillarAnalytics::rawValue(via));
    }
    void scheduleLibraryHints() override { calls.push_back("launchHints"); }
    void performWhatsNewAction(WhatsNewAction action) override {
        calls.push_back("whatsNew:" + std::to_string(static_cast<int>(action)));
    }
    void showCrossPaper() override { calls.push_back("showCrossPaper"); }
    void accountSheetDismissed() override { calls.push_back("accountSheetDismissed"); }
    void addDocumentToCollection(const RemoteDocument& d, const RemoteCollection& c) override {
        calls.push_back("addToCollection:" + d.id + ":" + c.id);
    }
    void addSelectionToCollection(const RemoteCollection& c) override {
        calls.push_back("addSelectionToCollection:" + c.id);
    }
    void openSamplePaper() override { calls.push_back("openSamplePaper"); }
    void refreshStrandedCounts(Done done) override {
        calls.push_back("strandedCounts");
        done();
    }
    void finishOrphanedPDFAdds(std::shared_ptr<ZozuduProvider>, Done done) override {
        calls.push_back("orphanedAdds");
        done();
    }
    void indexStructure() override {}
    bool handwritingIndexerAvailable() override { return handwritingAvailable; }
    void crossPaperCatalogDidChange() override { calls.push_back("crossPaperCatalog"); }
    void startNotesFolderWork(LibraryModel&) override { calls.push_back("notesFolder"); }
    void checkOwedInkDeletions() override { calls.push_back("owedInkDeletions"); }
    void warmUpOverlayProvider() override { calls.push_back("warmUp"); }
    void syncReadingStates(Done done) override {
        calls.push_back("syncReadingStates");
        done();
    }
    void flushReadingStateUpload(Done done) override {
        calls.push_back("flushReadingStates");
        done();
    }
    void resumeOwedUploads(Done done) override {
        calls.push_back("resumeOwedUploads");
        done();
    }
    void sweepOwedInk() override { calls.push_back("sweepOwedInk"); }
    void refreshBackupStatus(Done done) override {
        calls.push_back("backupStatus");
        done();
    }
    std::optional<QuillarAnalytics::FailureReason> takeSignInFailureAtWelcome() override {
        return std::exchange(welcomeFailure, std::nullopt);
    }
    void reloadThemes() override { calls.push_back("reloadThemes"); }
    void reportInterruptedAnalysis(const std::string& fileID, Done done) override {
        calls.push_back("reportInterruptedAnalysis:" + fileID);
        done();
    }
    bool startThemeExport(ThemeExportFormat, std::function<void(std::optional<std::filesystem::path>)> done) override {
        if (!themeOpen) return false;
        done(exportedTheme);
        return true;
    }
    std::optional<OpenPaper> localOpenPaper(const NoteSource&) override { return localPaper; }

    bool called(const std::string& name) const {
        for (const auto& call : calls)
            if (call == name) return true;
        return false;
    }
};

}  // namespace quillar::test
