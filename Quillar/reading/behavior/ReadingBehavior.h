#pragma once
// How the user reads and marks each paper while it is open: one current session per file id, with counters that the
// annotation and ink code advance. The reading-state code starts and ends the sessions; until it does, a paper has no
// session and counting does nothing. Thread-safe (one lock); counting is cheap enough for the main thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "Quillar/annotations/AnnotationKind.h"

namespace quillar {

class ReadingBehavior {
public:
    struct Session {
        std::string fileId;
        std::int64_t deleted = 0;           // annotations deleted
        std::int64_t notes = 0;             // sticky notes made
        std::int64_t textAnnotations = 0;   // free-text boxes made
        std::int64_t imageAnnotations = 0;  // image areas made
        std::int64_t highlights = 0;        // highlights and underlines made
        std::int64_t inkStrokes = 0;        // pen strokes drawn

        bool operator==(const Session&) const = default;
    };

    // The table of current sessions, made on first use.
    static ReadingBehavior& shared();

    // Starts a fresh session for the paper, replacing one that was current.
    void startSession(const std::string& fileId);
    // Ends (and answers) the paper's current session; none without one.
    std::optional<Session> endSession(const std::string& fileId);
    std::optional<Session> currentSession(const std::string& fileId) const;

    // One more annotation of the kind in the paper's current session: sticky notes count as notes, free text as text
    // annotations, image areas as image annotations, highlights and underlines as highlights.
    void recordAnnotation(const std::string& fileId, AnnotationKind kind);
    // One more deleted annotation in the paper's current session.
    void recordDeletion(const std::string& fileId);
    // One more ink stroke in the paper's current session.
    void recordInkStroke(const std::string& fileId);

    void resetForTesting();

private:
    // Calls `change` with the paper's session under the lock; nothing without one.
    template <class Change>
    void count(const std::string& fileId, Change change);

    mutable std::mutex mutex_;
    std::map<std::string, Session> sessions_;
};

}  // namespace quillar
