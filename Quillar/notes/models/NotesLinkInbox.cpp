#include "Quillar/notes/models/NotesLinkInbox.h"

namespace quillar {

void NotesLinkInbox::setPending(std::optional<NoteSource> source) {
    pending_ = std::move(source);
    emit pendingChanged();
}

void NotesLinkInbox::setForReader(std::optional<NoteSource> source) {
    forReader_ = std::move(source);
    emit forReaderChanged();
}

QString NotesLinkInbox::pendingDocumentId() const {
    return pending_ ? QString::fromStdString(pending_->documentId) : QString();
}

}  // namespace quillar
