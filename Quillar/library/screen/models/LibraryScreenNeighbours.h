#pragma once
// What the library screen asks of the rest of the application: the services of subsystems that are not all built
// yet (cross-paper analysis, notes folder, reading-state and backup sync, onboarding, what's new, themes, the
// reader's warm-up). Each has an inert default that changes nothing and never reports success (an asynchronous
// one finishes at once with nothing done); the application installs the real ones as they come, and tests record
// the calls. The screen's own operations are LibraryScreenFlows.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/library/OpenPaper.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/screen/LibraryNavigationPath.h"
#include "Quillar/notes/NoteSource.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

class LibraryModel;
class ZozuduProvider;

class LibraryScreenNeighbours {
public:
    using Done = std::function<void()>;
    using Files = std::vector<std::filesystem::path>;
    enum class ThemeExportFormat { markdown, docx };

    virtual ~LibraryScreenNeighbours() = default;

    // ---- the catalogue model's account changes
    virtual void finishOrphanedPDFAdds(std::shared_ptr<ZozuduProvider>, Done done) { done(); }
    virtual void refreshStrandedCounts(Done done) { done(); }

    // ---- services of other subsystems
    virtual void indexStructure() {}
    virtual bool handwritingIndexerAvailable() { return false; }
    virtual void runHandwritingIndexer() {}
    virtual void warmUpOverlayProvider() {}
    virtual void crossPaperCatalogDidChange() {}
    virtual void startNotesFolderWork(LibraryModel&) {}
    virtual void syncReadingStates(Done done) { done(); }
    virtual void flushReadingStateUpload(Done done) { done(); }
    virtual void checkOwedInkDeletions() {}
    virtual void refreshBackupStatus(Done done) { done(); }
    virtual void resumeOwedUploads(Done done) { done(); }
    virtual void sweepOwedInk() {}
    // Onboarding's follow-ups, each read once and reset.
    virtual std::optional<QuillarAnalytics::FailureReason> takeSignInFailureAtWelcome() { return std::nullopt; }
    virtual bool takeOpensSampleAfterWelcome() { return false; }
    virtual void reloadThemes() {}
    // Sends the report of a structure analysis that a crash interrupted (the paper's PDF and the log); nothing
    // happens when it cannot be made.
    virtual void reportInterruptedAnalysis(const std::string& /*fileID*/, Done done) { done(); }
    // Flips the research themes between outline and plain text (the choice is stored).
    virtual void toggleThemeShowsText() {}
    // Writes the open theme into a new private temporary folder and answers the file, or none (no theme, or the
    // write failed); `started` is false when no theme is open and nothing runs.
    virtual bool startThemeExport(ThemeExportFormat, std::function<void(std::optional<std::filesystem::path>)>) {
        return false;
    }
    // A paper opened from the notes folder by its reference alone, when one is known.
    virtual std::optional<OpenPaper> localOpenPaper(const NoteSource&) { return std::nullopt; }
    virtual bool textGeneratorAvailable() { return false; }
    virtual bool hasStoredPaperCards() { return false; }
    virtual bool watchFolderConfigured() { return false; }
};

}  // namespace quillar
