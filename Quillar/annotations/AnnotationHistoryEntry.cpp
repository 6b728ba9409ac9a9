#include "Quillar/annotations/AnnotationHistoryEntry.h"

namespace quillar {

QUILLAR_RECORD_EQUALITY_AND_HASH(AnnotationHistoryEntry)

bool AnnotationHistoryEntry::canRestore() const {
    if (!before) return false;
    switch (action) {
        case AnnotationHistoryAction::updated:
        case AnnotationHistoryAction::deleted:
        case AnnotationHistoryAction::syncedFromRemote:
        case AnnotationHistoryAction::conflictKeptRemote: return true;
        default: return false;
    }
}

}  // namespace quillar
