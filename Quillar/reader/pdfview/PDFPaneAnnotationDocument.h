#pragma once
// The paper's text annotations as a PDF pane reads them: the revision that every change raises, the paper they
// belong to, the live annotations and the names of the file's own marks they supersede (the last two answer nothing
// unless a document provides them).
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"

namespace quillar {

class PDFPaneAnnotationDocument {
public:
    virtual ~PDFPaneAnnotationDocument() = default;
    virtual std::uint64_t revision() const = 0;
    virtual std::string fileId() const = 0;
    virtual std::optional<std::string> zozuduItemKey() const = 0;

    // Neither tombstoned nor pending deletion, in document order.
    virtual std::vector<TextAnnotation> liveAnnotations() const { return {}; }
    // Names of the marks embedded in the paper's file that the annotations supersede.
    virtual std::set<std::string> supersededEmbeddedMarks() const { return {}; }

    // Edits from the pane's annotation menu; `done` runs once the edit is made. A document without them changes
    // nothing and never calls `done`.
    virtual void setColor(const std::string& /*id*/, TextAnnotationRGBColor /*color*/, std::function<void()> /*done*/) {}
    // Inserts a new annotation with undo and history; false (and `done` never called) when the document takes none.
    virtual bool insertAnnotation(const TextAnnotation& /*annotation*/, std::function<void()> /*done*/) { return false; }
    // The rotation of a free-text box, in degrees.
    virtual void setFreeTextRotation(const std::string& /*id*/, double /*degrees*/, std::function<void()> /*done*/) {}

    // Edits of the floating overlays (free-text and area drags, sticky-note drops, new area highlights), each one
    // undoable step; `done` runs once the edit is stored. A document without them changes nothing.
    virtual void setPositions(const std::string& /*id*/, const std::set<AnnotationKind>& /*kinds*/,
                              std::vector<AnnotationPosition> /*positions*/, std::function<void()> /*done*/) {}
    // One point on the page (counted from 1) for a sticky note.
    virtual void moveStickyNote(const std::string& /*id*/, std::int64_t /*page*/, double /*x*/, double /*y*/,
                                std::function<void()> /*done*/) {}
    // A new image area over the positions; its id, or none when nothing was made.
    virtual std::optional<std::string> addImageArea(std::vector<AnnotationPosition> /*positions*/,
                                                    TextAnnotationRGBColor /*color*/, std::function<void()> /*done*/) {
        return std::nullopt;
    }
};

}  // namespace quillar
