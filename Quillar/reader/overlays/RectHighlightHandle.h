#pragma once
// What a drag on a selected area highlight holds: its body (a move) or one of its corners (a resize). Corners are
// named as seen on screen (y downwards): topLeft is the page rectangle's (minX, maxY).
namespace quillar {

enum class RectHighlightHandle { body, topLeft, topRight, bottomLeft, bottomRight };

}  // namespace quillar
