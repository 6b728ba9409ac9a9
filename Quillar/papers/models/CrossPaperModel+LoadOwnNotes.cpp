// CrossPaperModel::loadOwnNotes: a coroutine, so it lives with the models; its steps are in CrossPaperModel+OwnNotes.
#include <exception>
#include <optional>
#include <thread>

#include <qcoro/qcorotask.h>

#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/papers/CrossPaperModel.h"

namespace quillar {

namespace {

// `work` on the executor (a thread of its own without one); the coroutine goes on, on the main queue, with its value,
// or with none when the work failed.
template <class T>
QCoro::Task<std::optional<T>> awaitOn(CrossPaperModel::Executor executor, std::function<T()> work) {
    auto completion = TaskCompletion::make();
    auto value = std::make_shared<std::optional<T>>();
    std::function<void()> job = [work = std::move(work), completion, value] {
        try {
            value->emplace(work());
            completion->finishOnMainQueue();
        } catch (...) {
            completion->finishOnMainQueue(std::current_exception());
        }
    };
    if (executor)
        executor(std::move(job));
    else
        std::thread(std::move(job)).detach();
    co_await completion;
    co_return std::move(*value);
}

}  // namespace

QCoro::Task<std::vector<OwnNote>> CrossPaperModel::loadOwnNotes() {
    // 1. On the main thread: the library and the papers in scope.
    const std::optional<std::string> library = zozuduLibrary ? zozuduLibrary() : std::nullopt;
    const std::optional<LibraryIndex::AnnotationScope> papers = annotationScope();
    const OwnNoteSources sources = ownNoteSources;

    // 2. The index search, run on the worker as every caller of the index runs it. The index answers empty on its
    // own failures; a failing stand-in counts the same.
    std::function<std::vector<LibraryIndex::OwnNoteRow>()> search = [sources, library, papers] {
        if (sources.searchOwnAnnotations) return sources.searchOwnAnnotations(library, papers, ownNoteLimit);
        return LibraryIndex::shared().searchOwnAnnotations(library, papers, ownNoteLimit);
    };
    std::optional<std::vector<LibraryIndex::OwnNoteRow>> found = co_await awaitOn(sources.worker, std::move(search));
    const std::vector<LibraryIndex::OwnNoteRow> rows = found ? std::move(*found) : std::vector<LibraryIndex::OwnNoteRow>{};

    // 3. The catalogue's documents.
    const std::vector<RemoteDocument> documents = catalog ? catalog() : std::vector<RemoteDocument>{};

    // 4. Server ids from the sidecars of the papers whose notes are our own; without them the notes go without.
    std::vector<std::string> ownFiles;
    for (const auto& row : rows)
        if (!row.isFromZozudu) ownFiles.push_back(row.fileId);
    std::map<std::string, std::string> serverIds;
    if (!ownFiles.empty()) {
        std::function<std::map<std::string, std::string>()> scan = [sources, ownFiles] {
            return serverAnnotationIds(sources.sidecars ? sources.sidecars() : AnnotationSidecarLocations::find(),
                                       ownFiles);
        };
        std::optional<std::map<std::string, std::string>> ids = co_await awaitOn(sources.worker, std::move(scan));
        if (ids) serverIds = std::move(*ids);
    }

    // 5. The notes.
    co_return ownNotes(rows, documents, serverIds);
}

}  // namespace quillar
