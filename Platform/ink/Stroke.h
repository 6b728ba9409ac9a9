#pragma once
// One stroke of a drawing: its ink, its path, the transform that places the path on the page and an optional mask.
// A stroke is an immutable value with shared storage: copying it copies a pointer, never its points.
#include <memory>
#include <optional>

#include "Platform/geometry/Affine.h"
#include "Platform/ink/BezierPath.h"
#include "Platform/ink/Ink.h"
#include "Platform/ink/StrokePath.h"

namespace quillar::platform::ink {

class Stroke {
public:
    // Throws std::invalid_argument for an unknown ink type, a colour component that is not finite, or a transform
    // entry that is not finite or beyond ±DrawingLimits::magnitude.
    Stroke(Ink ink, StrokePath path, Affine transform = Affine::identity(),
           std::optional<BezierPath> mask = std::nullopt);

    const Ink& ink() const { return storage_->ink; }
    const StrokePath& path() const { return storage_->path; }
    const Affine& transform() const { return storage_->transform; }
    const std::optional<BezierPath>& mask() const { return storage_->mask; }

    // The rectangle the stroke covers on the page; stored stroke keys are made from it, so its definition must
    // never change. For every point, the square whose side is the larger of the point's width and height, centred
    // on its location and mapped by the transform; the box of all these squares; with a mask, its intersection
    // with the box of the mask's points mapped by the transform. A stroke without points has the null rectangle.
    // Computed once, when the stroke is made.
    const Rect& renderBounds() const { return storage_->renderBounds; }

    bool operator==(const Stroke& other) const;

private:
    struct Storage {
        Ink ink;
        StrokePath path;
        Affine transform;
        std::optional<BezierPath> mask;
        Rect renderBounds;
    };
    std::shared_ptr<const Storage> storage_;
};

}  // namespace quillar::platform::ink
