#pragma once
// The app's marks of a paper's annotations in a PDF on show, as the reader's PDF view checks them: each mark is named
// "lexomir.annotationId:" and the annotation's id. Removal recognises the app's marks by the shorter prefix without
// the colon; marks of other sources on the layer are left alone.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/mirror/PDFMarkTarget.h"

namespace quillar {

inline constexpr std::string_view annotationMarkPrefix = "lexomir.annotationId:";
inline constexpr std::string_view annotationMarkRemovalPrefix = "lexomir.annotationId";

// Removes the app's marks from the given pages (absent: every page of the target). The caller holds
// SoftDarkPDF::renderLock() when the target is soft-dark and its bookkeeping must stay in step.
void removeEmbeddedMarks(PDFMarkTarget& target, const std::optional<std::set<int>>& pageIndices = std::nullopt);
// Annotation id → number of marks named after it: on a soft-dark target only its annotated pages count (read under
// SoftDarkPDF::renderLock()), on a plain one every page.
std::map<std::string, std::int64_t> embeddedAnnotationIds(const PDFMarkTarget& target);
// Annotation id → number of marks the mirror gives it: the number of positions of each live highlight and underline,
// one for an image area with positions (a later annotation with the same id replaces the earlier entry).
std::map<std::string, std::int64_t> expectedMarkCounts(const std::vector<TextAnnotation>& annotations);

// Drops the soft-dark page images kept under a page's cache token (and its proxy image). Until the shared page
// image cache exists nothing keeps such images, and this does nothing; tests install an observer.
void dropCachedPageImages(const std::string& cacheToken);
// Installs where dropCachedPageImages sends a key; an empty function restores the default.
void setPageImageEviction(std::function<void(const std::string& key)> evict);

}  // namespace quillar
