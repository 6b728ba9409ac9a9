#pragma once
// A page's ink: an ordered list of strokes. A drawing is an immutable value with shared storage, so copying one
// (which the page canvases do on every change) copies a pointer.
//
// Its bytes ("QINK", version 1, little-endian, see Drawing+Encoding.cpp) hold every value at the precision the
// model holds it, and the decoder accepts only the one encoding the encoder writes, so decode(encode(d)) == d and
// encode(decode(b)) == b for every accepted b.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ink/Stroke.h"

namespace quillar::platform::ink {

class Drawing {
public:
    Drawing() = default;
    // Throws std::invalid_argument for more than DrawingLimits::strokes strokes or more than
    // DrawingLimits::pointsPerDrawing points in all.
    explicit Drawing(std::vector<Stroke> strokes);

    const std::vector<Stroke>& strokes() const;
    bool empty() const { return !strokes_ || strokes_->empty(); }

    // The same drawing always gives the same bytes; the empty drawing is the 12-byte header.
    std::string encode() const;
    // Throws DrawingDecodeError. Never reads past the input, never reserves memory from a count it has not checked
    // against the bytes left.
    static Drawing decode(std::string_view bytes);

    bool operator==(const Drawing& other) const;

private:
    std::shared_ptr<const std::vector<Stroke>> strokes_;
};

}  // namespace quillar::platform::ink
