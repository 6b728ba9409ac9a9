#include "Quillar/library/import/samples/DemoLibrary.h"

#include <algorithm>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/reading/ReadingStateStore.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

DemoLibrary::Paper row(int index, std::string title, Strings authors, std::int64_t year, Strings tags, int daysAgo,
                       std::optional<std::string> source, std::optional<std::string> pages = std::nullopt,
                       std::optional<std::string> volume = std::nullopt, std::optional<std::string> issue = std::nullopt) {
    DemoLibrary::Paper p;
    p.index = index;
    p.title = std::move(title);
    p.authors = std::move(authors);
    p.year = year;
    p.tags = std::move(tags);
    p.daysAgo = daysAgo;
    p.source = std::move(source);
    p.pages = std::move(pages);
    p.volume = std::move(volume);
    p.issue = std::move(issue);
    return p;
}

DemoLibrary::Paper withDocument(DemoLibrary::Paper p, const DemoPaper::Document& document) {
    p.title = document.title;
    p.keywords = DemoLibrary::splitKeywords(document.keywords);
    p.document = document;
    return p;
}

std::vector<DemoLibrary::Paper> makeTable() {
    const std::string proceedings = "Proceedings of ";
    const auto& companions = DemoPaper::companions();
    const Strings team = {"Quillar Team"};
    return {
        withDocument(row(0, "Reflowable Layout for Scientific PDFs", team, 2026, {"reading", "layout"}, 1, "Quillar Sample Document"),
                     DemoPaper::mainSample()),
        row(1, "A Comparison of Reading Paper and On-Line Documents", {"O’Hara, K.", "Sellen, A."}, 1997, {"reading", "paper"}, 4,
            proceedings + "CHI '97", "335–342"),
        row(2, "A Diary Study of Work-Related Reading: Design Implications for Digital Reading Devices",
            {"Adler, A.", "Gujar, A.", "Harrison, B. L.", "O’Hara, K.", "Sellen, A."}, 1998, {"reading", "diary study"}, 6,
            proceedings + "CHI '98", "241–248"),
        row(3, "Beyond Paper: Supporting Active Reading with Free Form Digital Ink Annotations",
            {"Schilit, B. N.", "Golovchinsky, G.", "Price, M. N."}, 1998, {"annotation", "ink"}, 9, proceedings + "CHI '98",
            "249–256"),
        row(4, "Annotation: From Paper Books to the Digital Library", {"Marshall, C. C."}, 1997, {"annotation"}, 13,
            proceedings + "DL '97", "131–140"),
        row(5, "Exploring the Relationship between Personal and Public Annotations", {"Marshall, C. C.", "Brush, A. J. B."},
            2004, {"annotation", "sharing"}, 17, proceedings + "JCDL '04"),
        row(6, "Reading from Paper versus Screens: A Critical Review of the Empirical Literature", {"Dillon, A."}, 1992,
            {"reading", "review"}, 22, "Ergonomics", "1297–1326", "35", "10"),
        row(7, "Reading on Paper and Digitally: What the Past Decades of Empirical Research Reveal",
            {"Singer, L. M.", "Alexander, P. A."}, 2017, {"reading", "review"}, 30, "Review of Educational Research"),
        row(8, "Active Reading and Its Discontents: The Situations, Problems and Ideas of Readers",
            {"Tashman, C. S.", "Edwards, W. K."}, 2011, {"reading", "hci"}, 34, proceedings + "CHI '11"),
        row(9, "LiquidText: A Flexible, Multitouch Environment to Support Active Reading", {"Tashman, C. S.", "Edwards, W. K."},
            2011, {"annotation", "hci"}, 39, proceedings + "CHI '11"),
        row(10, "Augmenting Scientific Papers with Just-in-Time, Position-Sensitive Definitions of Terms and Symbols",
            {"Head, A.", "Lo, K.", "Kang, D.", "Fok, R.", "Skjonsberg, S.", "Weld, D. S.", "Hearst, M. A."}, 2021,
            {"citation", "hci"}, 45, proceedings + "CHI '21"),
        row(11, "PubLayNet: Largest Dataset Ever for Document Layout Analysis", {"Zhong, X.", "Tang, J.", "Jimeno Yepes, A."},
            2019, {"pdf", "layout"}, 52, proceedings + "ICDAR 2019"),
        row(12,
            "GROBID: Combining Automatic Bibliographic Data Recognition and Term Extraction for Scholarship Publications",
            {"Lopez, P."}, 2009, {"pdf", "citation"}, 58, proceedings + "ECDL 2009"),
        row(13, "The Myth of the Paperless Office", {"Sellen, A. J.", "Harper, R. H. R."}, 2002, {"paper", "book"}, 66,
            "MIT Press"),
        withDocument(row(14, "", team, 2026, {"notes", "writing"}, 2, "Quillar Sample Document"), companions.at(0)),
        withDocument(row(15, "", team, 2026, {"citation", "figures"}, 3, "Quillar Sample Document"), companions.at(1)),
        withDocument(row(16, "", team, 2026, {"search", "annotation"}, 5, "Quillar Sample Document"), companions.at(2)),
    };
}

std::set<std::string> members(std::initializer_list<int> rows) {
    std::set<std::string> ids;
    for (int r : rows) ids.insert("sample-demo-" + std::to_string(r));
    return ids;
}

fs::path storedPDF(const std::string& fileID) { return AccountDataRoot::activeRoot() / "files" / (fileID + ".pdf"); }

bool hasPDFHeader(const std::string& bytes) { return bytes.size() >= 5 && bytes.compare(0, 5, "%PDF-") == 0; }

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const std::vector<DemoLibrary::Paper>& DemoLibrary::papers() {
    static const std::vector<Paper> table = makeTable();
    return table;
}

const std::vector<RemoteCollection>& DemoLibrary::collections() {
    static const std::vector<RemoteCollection> list = {{"sample-col-1", "Reading & Attention", {}, {}},
                                                       {"sample-col-2", "PDF Understanding", {}, {}},
                                                       {"sample-col-3", "Annotation Practice", {}, {}},
                                                       {"sample-col-4", "To Read", {}, {}}};
    return list;
}

const std::map<std::string, std::set<std::string>>& DemoLibrary::collectionMembership() {
    static const std::map<std::string, std::set<std::string>> membership = {
        {"sample-col-1", members({0, 1, 2, 6, 8, 13, 16})},
        {"sample-col-2", members({0, 10, 11, 12, 15})},
        {"sample-col-3", members({3, 4, 5, 9, 14})},
        {"sample-col-4", members({7, 9, 10})},
    };
    return membership;
}

std::vector<RemoteDocument> DemoLibrary::remoteDocuments() {
    std::vector<RemoteDocument> documents;
    for (const auto& p : papers()) documents.push_back(remoteDocument(p));
    return documents;
}

RemoteDocument DemoLibrary::remoteDocument(const Paper& paper) {
    RemoteDocument d;
    d.id = paper.documentID();
    d.title = paper.title;
    d.authors = paper.authors;
    d.year = paper.year;
    d.tags = paper.tags;
    d.keywords = paper.keywords;
    d.source = paper.source;
    d.volume = paper.volume;
    d.issue = paper.issue;
    d.pages = paper.pages;
    const TimePoint added = Clock::shared().now() - std::chrono::seconds(std::int64_t(paper.daysAgo) * 86400);
    d.created = added;
    d.modified = added;
    if (paper.document) {
        d.fileID = paper.document->fileID;
        if (const auto meta = PDFFileStore::storedMeta(paper.document->fileID)) d.fileSize = meta->size;
    }
    return d;
}

std::optional<RemoteDocument> DemoLibrary::firstPaperDocument(const std::vector<RemoteDocument>& documents) {
    if (papers().empty()) return std::nullopt;
    const std::string id = papers().front().documentID();
    const auto found = std::find_if(documents.begin(), documents.end(), [&](const auto& d) { return d.id == id; });
    if (found == documents.end()) return std::nullopt;
    return *found;
}

std::optional<DemoLibrary::Paper> DemoLibrary::paper(const std::string& documentID) {
    for (const auto& p : papers())
        if (p.documentID() == documentID) return p;
    return std::nullopt;
}

std::optional<DemoLibrary::LocalPDF> DemoLibrary::localPDF(const RemoteDocument& document) {
    if (!document.id.starts_with("sample-")) return std::nullopt;
    const auto p = paper(document.id);
    if (!p || !p->document) return std::nullopt;
    const auto url = installPDF(*p->document, p->documentID(), platform::Defaults::standard());
    if (!url) return std::nullopt;
    return LocalPDF{p->document->fileID, std::nullopt, *url};
}

std::string DemoLibrary::textRevisionKey(const std::string& fileID) {
    return "quillar.demoPaper.textRevision." + AccountDataRoot::activeAccountID().value_or("") + "." + fileID;
}

bool DemoLibrary::needsInstall(const DemoPaper::Document& document, platform::Defaults& defaults) {
    std::error_code error;
    return !fs::exists(storedPDF(document.fileID), error) || defaults.integerForKey(textRevisionKey(document.fileID)) < textRevision;
}

std::optional<fs::path> DemoLibrary::installPDF(const DemoPaper::Document& document, const std::string& documentID,
                                                platform::Defaults& defaults) {
    const fs::path url = storedPDF(document.fileID);
    if (!needsInstall(document, defaults)) return url;
    const std::string bytes = DemoPaper::render(document);
    if (!hasPDFHeader(bytes)) return std::nullopt;
    PDFFileStore::filesFolder();
    PDFFileStore::metaFolder();
    try {
        platform::writeFileAtomically(url, bytes);
        PDFFileStore::Meta meta;
        meta.fileId = document.fileID;
        meta.documentId = documentID;
        meta.size = std::int64_t(bytes.size());
        meta.contentSha1 = sha1HexString(bytes);
        meta.downloadedAt = Clock::shared().now();
        PDFFileStore::writeMeta(meta);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    defaults.setInteger(textRevisionKey(document.fileID), textRevision);
    return url;
}

bool DemoLibrary::ensureInstalled() {
    bool wrote = false;
    auto& defaults = platform::Defaults::standard();
    for (const auto& p : papers()) {
        if (!p.document || !needsInstall(*p.document, defaults)) continue;
        wrote = installPDF(*p.document, p.documentID(), defaults).has_value() || wrote;
    }
    return wrote;
}

void DemoLibrary::resetReadingStates() {
    for (const auto& p : papers()) {
        if (p.document) continue;
        const auto states = ReadingStateStore::loadAll();
        const auto found = states->find(p.documentID());
        if (found == states->end()) continue;
        DocumentReadingState state = found->second;
        const bool showsProgress =
            state.status() != LibraryReadingStatus::unread || !state.visitedPages.empty() || state.lastPageIndex.has_value();
        if (!showsProgress || !state.reset(Clock::shared().now())) continue;
        ReadingStateStore::States updated = *states;
        updated[p.documentID()] = state;
        ReadingStateStore::saveAll(std::move(updated));
    }
}

std::vector<std::string> DemoLibrary::splitKeywords(const std::string& text) {
    static const std::string separator = " \xC2\xB7 ";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        while (!piece.empty() && isBlankOrTab(piece.front())) piece.erase(piece.begin());
        while (!piece.empty() && isBlankOrTab(piece.back())) piece.pop_back();
        pieces.push_back(std::move(piece));
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return pieces;
}

}  // namespace quillar
