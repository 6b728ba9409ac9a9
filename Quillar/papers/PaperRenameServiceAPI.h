#pragma once
// What renaming one PDF by template needs of the paper-metadata service: identify the paper, render its new file
// name, and report the outcome. Until the service is built, none is installed and renaming is unavailable.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/papers/PaperFilenameTemplate.h"

namespace quillar {

class PaperRenameServiceAPI {
public:
    // Title similarity at which a catalogue or lookup match counts.
    static constexpr double defaultTitleThreshold = 0.86;

    struct Settings {
        std::string templateText;
        std::vector<PaperFilenameTemplate::Segment> segments;
        // Whether the paper may be looked up on the network (Crossref, arXiv).
        bool allowsNetworkLookup = true;
        double titleThreshold = defaultTitleThreshold;
        bool asciiOnly = false;
    };

    struct Outcome {
        enum class Reason { couldNotOpen, noIdentifier, lookupFailed, lookupDisabled, notFound, nameUnavailable };
        // The rendered file name; none when no name could be made.
        std::optional<std::string> filename;
        // Where the identifier and the metadata came from ("doi", "catalog", …), for the report.
        std::string source;
        // The new name equals the current one.
        bool unchanged = false;
        std::optional<Reason> reason;
    };

    virtual ~PaperRenameServiceAPI() = default;
    // Identifies the paper in the PDF (from its name when it cannot be opened) and renders its new name with the
    // current extension, or "pdf". Never moves or changes the file; does not fail.
    virtual Outcome renameImportedPDF(const std::filesystem::path& pdf, const std::string& currentName,
                                      const Settings& settings) = 0;
    // Counts the attempt and its result and logs it.
    virtual void recordOutcome(const Outcome& outcome, double elapsedSeconds) = 0;

    // The installed service, or none.
    static std::shared_ptr<PaperRenameServiceAPI> shared();
    static void install(std::shared_ptr<PaperRenameServiceAPI> service);
};

}  // namespace quillar
