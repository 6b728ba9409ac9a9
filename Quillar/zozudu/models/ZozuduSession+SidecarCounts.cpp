// The counts of annotations owed to Zozudu that the library's stranded-annotations banner shows.
#include <QPointer>

#include "Quillar/annotations/store/AnnotationSidecarSurvey.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

// The survey reads every sidecar of the account: one at a time, never on the main thread. The queue is a static
// object, not a leaked one, so that at exit it finishes its survey before the logs and folders it reads go away:
// statics are torn down in reverse order of construction, and those are made before it.
SerialQueue& surveyQueue() {
    static SerialQueue queue("com.quillar.zozudu.sidecar-survey");
    return queue;
}

}  // namespace

void ZozuduSession::setSidecarCounts(qint64 strandedAnnotations, qint64 strandedDocuments, qint64 orphanedAnnotations,
                                     qint64 orphanedDocuments) {
    bool changed = false;
    for (auto [field, value] : {std::pair{&strandedAnnotationCount_, strandedAnnotations},
                                std::pair{&strandedDocumentCount_, strandedDocuments},
                                std::pair{&orphanedAnnotationCount_, orphanedAnnotations},
                                std::pair{&orphanedDocumentCount_, orphanedDocuments}}) {
        if (*field == value) continue;
        *field = value;
        changed = true;
    }
    if (changed) emit sidecarCountsChanged();
}

void ZozuduSession::refreshSidecarCounts(std::function<void()> done) {
    QPointer<ZozuduSession> self(this);
    surveyQueue().async([self, done = std::move(done)]() mutable {
        const AnnotationSidecarSurvey::Snapshot snapshot = AnnotationSidecarSurvey::take();
        MainQueue::shared().post([self, snapshot, done = std::move(done)] {
            if (self)
                self->setSidecarCounts(snapshot.strandedAnnotations, snapshot.strandedDocuments,
                                       snapshot.orphanedAnnotations, snapshot.orphanedDocuments);
            if (done) done();
        });
    });
}

}  // namespace quillar
