#include "Quillar/reader/models/ReaderStatusRelay.h"

namespace quillar {

void ReaderStatusRelay::post(const QString& text) {
    ++token_;
    latest_ = Message{text, token_};
    emit latestChanged();
}

void ReaderStatusRelay::clear(quint64 token) {
    if (!latest_ || latest_->token != token) return;
    latest_.reset();
    emit latestChanged();
}

}  // namespace quillar
