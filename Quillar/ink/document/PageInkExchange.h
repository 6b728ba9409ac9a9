#pragma once
// Pure functions between a paper's stored ink (InkSidecar) and the page ink document's drawings: the drawings a
// sidecar holds, whether two sidecars differ on a page and on which pages, and the dominant colours of a drawing.
// They touch no shared state and may run on any thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/ink/storage/InkSidecar.h"

namespace quillar {

// Page number → drawing for every page whose key is a whole number (InkSidecar::pageNumber), that has no tombstone
// and whose bytes decode; the others are left out without a report.
std::map<std::int64_t, platform::ink::Drawing> decodedPageDrawings(const InkSidecar& sidecar);

// Whether the two sidecars differ on the page key: its ink (presence, time, then bytes), tombstone, stroke ids,
// block identity, reading space, anchor width or reading basis. False for a key neither has.
bool pageDiffers(const std::string& pageKey, const InkSidecar& a, const InkSidecar& b);

// The page numbers, ascending and once each, of every key of the per-page maps of either sidecar (pages,
// tombstones, stroke ids, block identities, reading spaces, anchor widths, reading bases) that is a whole number and
// on which they differ.
std::vector<std::int64_t> changedPages(const InkSidecar& a, const InkSidecar& b);

// At most `limit` colours of the drawing's strokes, by how many strokes have each quantised colour
// (strokeColorComponents), most first; ties by red, then green, then blue, ascending.
std::vector<TextAnnotationRGBColor> dominantColors(const platform::ink::Drawing& drawing, std::size_t limit);

}  // namespace quillar
