#pragma once
// The cross-paper analysis as the rest of the application sees it: the title it knows for a stored paper, the scope
// it looks at (all papers or one collection), and the user's own notes of the papers in that scope. Until the analysis
// keeps state of its own, every paper gets the caller's fallback title and the catalogue, library and collection
// callbacks answer nothing.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/store/AnnotationSidecarLocations.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/notes/OwnNote.h"

namespace QCoro {
template <typename T>
class Task;
}

namespace quillar {

class CrossPaperModel {
public:
    // All papers of the library, or the papers of one collection.
    struct Scope {
        std::optional<std::string> collection;  // none: all

        static Scope all() { return {}; }
        static Scope ofCollection(std::string key) { return {std::move(key)}; }
        bool operator==(const Scope&) const = default;
    };

    using Executor = std::function<void(std::function<void()> work)>;
    using SearchOwnAnnotations = std::function<std::vector<LibraryIndex::OwnNoteRow>(
        const std::optional<std::string>& library, const std::optional<LibraryIndex::AnnotationScope>& scope,
        std::size_t limit)>;

    // Where the own notes come from; each part falls back to the live one when empty.
    struct OwnNoteSources {
        SearchOwnAnnotations searchOwnAnnotations;  // the shared library index
        std::function<std::vector<AnnotationSidecarLocations::Found>()> sidecars;  // AnnotationSidecarLocations::find
        Executor worker;                            // a thread of its own per call
    };

    static constexpr std::size_t ownNoteLimit = 2000;

    virtual ~CrossPaperModel() = default;
    static std::shared_ptr<CrossPaperModel> shared();

    // The known title of the paper, trimmed and not empty; else `fallback`.
    virtual std::string title(const std::string& fileId, const std::string& fallback) const;

    Scope scope;
    std::function<std::vector<RemoteDocument>()> catalog;               // the library's documents
    std::function<std::optional<std::string>()> zozuduLibrary;         // the key of the active library
    std::function<std::optional<LibraryIndex::AnnotationScope>(const std::string& collection)> papersInCollection;
    OwnNoteSources ownNoteSources;

    // The own notes of the papers in scope, in the index's order, each completed with its document, group, title
    // and server id; never fails. A coroutine of the models layer (Quillar/papers/models): it runs on the main
    // thread and awaits the index search and the sidecar scan, which run on the worker and hold nothing of the
    // model; the model itself must outlive the task.
    QCoro::Task<std::vector<OwnNote>> loadOwnNotes();

    // ---- the steps of loadOwnNotes, for any thread

    // The annotation scope of `scope`: none for all papers; for a collection its papers, or nothing at all when
    // the collection cannot be resolved.
    std::optional<LibraryIndex::AnnotationScope> annotationScope() const;
    // For the sidecars of the given papers: annotation id → its server key, trimmed, where that is not blank. Files
    // that cannot be read or decoded are passed over; a later sidecar overwrites an earlier entry.
    static std::map<std::string, std::string> serverAnnotationIds(
        const std::vector<AnnotationSidecarLocations::Found>& sidecars, const std::vector<std::string>& fileIds);
    // The notes of the index rows, completed from the catalogue's documents and the server ids.
    std::vector<OwnNote> ownNotes(const std::vector<LibraryIndex::OwnNoteRow>& rows,
                                  const std::vector<RemoteDocument>& documents,
                                  const std::map<std::string, std::string>& serverIds) const;
};

}  // namespace quillar
