#include "Quillar/ocr/StrokeRecognizerBackend.h"

namespace quillar {

namespace {

std::shared_ptr<StrokeRecognizerBackend::Recognizer>& installed() {
    static std::shared_ptr<StrokeRecognizerBackend::Recognizer> recognizer;
    return recognizer;
}

}  // namespace

void StrokeRecognizerBackend::install(std::shared_ptr<Recognizer> recognizer) { installed() = std::move(recognizer); }

std::optional<std::string> StrokeRecognizerBackend::recognizerSignature() {
    const auto recognizer = installed();
    return recognizer ? recognizer->signature() : std::nullopt;
}

void StrokeRecognizerBackend::searchRects(const platform::ink::Drawing& drawing, const std::string& query,
                                          const std::string& signature, std::function<void(Rects)> done) {
    const auto recognizer = installed();
    if (!recognizer) {
        if (done) done({});
        return;
    }
    recognizer->searchRects(drawing, query, signature, std::move(done));
}

}  // namespace quillar
