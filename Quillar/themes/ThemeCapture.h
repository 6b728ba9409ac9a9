#pragma once
// A passage on its way to a research theme: the quote and note, the pages it lies on, where it came from (an
// annotation, a block, a text range) and the surface it was sent from.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/notes/NoteSource.h"
#include "Quillar/reader/pdfview/ThemeSendSurface.h"

namespace quillar {

struct ThemeCapture {
    std::optional<std::string> quote;
    std::vector<int> pages;  // 0-based page indices
    std::optional<std::string> comment;
    NoteSource::Mode mode = NoteSource::Mode::pdf;
    std::optional<std::string> annotationId;
    std::optional<std::string> remoteAnnotationId;
    std::optional<std::string> blockId;
    std::optional<NoteSource::Range> range;
    std::map<int, std::string> pageLabels;  // page index -> label
    ThemeSendSurface surface = ThemeSendSurface::pdfSelection;

    bool operator==(const ThemeCapture&) const = default;

    // The capture of an annotation: its quote and comment, the sorted distinct 0-based pages of its positions, its
    // local and remote ids; no block, no range, no page labels.
    static ThemeCapture make(const TextAnnotation& annotation, NoteSource::Mode mode, ThemeSendSurface surface);
};

}  // namespace quillar
