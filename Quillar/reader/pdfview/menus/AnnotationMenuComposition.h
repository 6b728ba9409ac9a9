#pragma once
// The edit menu of one of the paper's text annotations, and the menu of selected ink strokes, as entries of the
// pane's menu model: which entries an annotation gets, their order, state, symbols and keys. The actions come from
// the caller, so the composition stays a pure function of the annotation and the pane's options.
#include <functional>
#include <optional>
#include <string>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"

namespace quillar {

struct AnnotationMenuOptions {
    bool desktopLayout = true;
    // Delete goes last when the app runs as a desktop app (as here); otherwise it is the third entry.
    bool deleteLast = true;
    bool canTranslate = false;      // a translation callback is set
    bool canSendToTheme = false;    // a theme-send callback is set
    bool citationAvailable = false; // the citation formatter is installed; else copy with citation is disabled
};

struct AnnotationMenuActions {
    std::function<void()> remove;
    std::function<void(TextAnnotationQuillarInkColor)> setColor;
    std::function<void()> comment;
    std::function<void()> editText;
    std::function<void(double)> rotateBy;
    std::function<void()> resetRotation;
    std::function<void()> copy;
    std::function<void()> copyWithPage;
    std::function<void()> copyWithCitation;
    std::function<void()> translate;
    std::function<void()> sendToTheme;
};

// The image URL of a palette colour's swatch (drawn by AnnotationSwatchImages).
std::string annotationSwatchSource(const TextAnnotationRGBColor& color);

// The text an annotation's copy entries copy: its text (spaces between CJK characters dropped for highlights and
// underlines) trimmed of white space and line breaks; none without a text.
std::optional<std::string> annotationCopyText(const TextAnnotation& annotation);

// Entries: delete, colour submenu (eight swatches, the annotation's colour on), comment or edit text and rotation
// (free text), copy, copy with page and copy with citation (never for sticky notes), translate and send to theme,
// the copy entries only for a copy text that is not empty.
PDFPaneMenu annotationMenu(const TextAnnotation& annotation, const AnnotationMenuOptions& options,
                           const AnnotationMenuActions& actions);

// Two destructive entries: delete the selected strokes, clear the page's ink.
PDFPaneMenu inkStrokeMenu(std::function<void()> deleteStrokes, std::function<void()> clearPage);

}  // namespace quillar
