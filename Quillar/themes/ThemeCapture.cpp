#include "Quillar/themes/ThemeCapture.h"

#include <algorithm>

namespace quillar {

ThemeCapture ThemeCapture::make(const TextAnnotation& annotation, NoteSource::Mode mode, ThemeSendSurface surface) {
    ThemeCapture capture;
    capture.quote = annotation.text;
    capture.comment = annotation.comment;
    for (const auto& position : annotation.positions) capture.pages.push_back(static_cast<int>(position.page - 1));
    std::sort(capture.pages.begin(), capture.pages.end());
    capture.pages.erase(std::unique(capture.pages.begin(), capture.pages.end()), capture.pages.end());
    capture.mode = mode;
    capture.annotationId = annotation.id;
    capture.remoteAnnotationId = annotation.serverAnnotationKey;
    capture.surface = surface;
    return capture;
}

}  // namespace quillar
