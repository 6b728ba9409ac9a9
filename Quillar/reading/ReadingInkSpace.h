#pragma once
// The coordinate space of the ink of one reading-mode bucket, stored per bucket in reading-ink sidecars and carried
// by backups as its raw text. `row`: points in thousandths of the row's width and height. `textFixed` and
// `textScaled`: the first point of every stroke carries the character band the stroke is anchored to (x divided by
// 3000) and an offset; the text is drawn at a fixed size or at the reading text scale.
#include <optional>
#include <string_view>
#include <type_traits>

#include "Platform/ink/Drawing.h"

namespace quillar {

enum class ReadingInkSpace { row, textFixed, textScaled };

// "row", "text2", "text3".
std::string_view rawValue(ReadingInkSpace space);
// Exact and case-sensitive; none for any other text.
std::optional<ReadingInkSpace> enumFromRawValue(std::type_identity<ReadingInkSpace>, std::string_view raw);

// Whether the drawing holds ink of a text space: some stroke of more than one point whose first point, as stored
// (before the stroke's transform), lies at an x of 3000 or more.
bool drawingHasOffsetSpaceStrokes(const platform::ink::Drawing& drawing);

}  // namespace quillar
