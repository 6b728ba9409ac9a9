#pragma once
// The demo library shown before a Zozudu library: seventeen papers with realistic catalogue data in four sample
// collections, four of them with a drawn PDF installed into the active account's file store. The table is built
// once and never changes, so every operation may run on any thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/import/samples/DemoPaper.h"

namespace quillar::platform {
class Defaults;
}

namespace quillar {

struct DemoLibrary {
    struct Paper {
        int index = 0;
        std::string title;
        std::vector<std::string> authors;
        std::int64_t year = 0;
        std::vector<std::string> tags;
        int daysAgo = 0;
        std::optional<std::string> source;
        std::optional<std::string> volume;
        std::optional<std::string> issue;
        std::optional<std::string> pages;
        std::vector<std::string> keywords;
        std::optional<DemoPaper::Document> document;

        std::string documentID() const { return "sample-demo-" + std::to_string(index); }
    };

    struct LocalPDF {
        std::string fileID;
        std::optional<std::string> fileHash;
        std::filesystem::path url;
    };

    static constexpr std::int64_t textRevision = 2;

    static const std::vector<Paper>& papers();
    // The four sample collections, in order, and their members by collection id.
    static const std::vector<RemoteCollection>& collections();
    static const std::map<std::string, std::set<std::string>>& collectionMembership();

    static std::vector<RemoteDocument> remoteDocuments();
    static RemoteDocument remoteDocument(const Paper& paper);
    // The document of the first row (sample-demo-0) in the list.
    static std::optional<RemoteDocument> firstPaperDocument(const std::vector<RemoteDocument>& documents);
    // The row whose document id ("sample-demo-<n>") is the argument.
    static std::optional<Paper> paper(const std::string& documentID);
    // The drawn PDF of a sample document, installed when needed.
    static std::optional<LocalPDF> localPDF(const RemoteDocument& document);
    static std::optional<std::filesystem::path> installPDF(const DemoPaper::Document& document,
                                                           const std::string& documentID, platform::Defaults& defaults);
    static bool needsInstall(const DemoPaper::Document& document, platform::Defaults& defaults);
    static std::string textRevisionKey(const std::string& fileID);
    // Installs every drawn paper that needs it; true when one was written.
    static bool ensureInstalled();
    // Clears the reading progress of the papers without a PDF.
    static void resetReadingStates();
    // Splits at " · " and trims blanks and tabs of each piece; empty pieces are kept.
    static std::vector<std::string> splitKeywords(const std::string& text);
};

}  // namespace quillar
