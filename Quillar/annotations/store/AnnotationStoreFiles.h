#pragma once
// The file work under the annotation store, its restore and the sidecar survey, without any instance state: the
// store's folders under the active account root, reading a sidecar with its way back from damage, moving a file
// aside, keeping a previous generation.
#include <filesystem>
#include <optional>
#include <string>

#include "Quillar/annotations/AnnotationDocumentFile.h"

namespace quillar {

// `name` under the active account root, made with its parents when missing; a failure is left to the read or
// write that follows.
std::filesystem::path annotationStoreFolder(const std::string& name);
// False only when nothing is there; a file that cannot even be looked at counts as there, so that reading it
// reports the failure instead of taking it for a paper without annotations.
bool sidecarFileMayExist(const std::filesystem::path& path);
// AnnotationStore::readSidecar without the lock: reads, logs, moves aside, recovers and writes back.
AnnotationDocumentFile readAnnotationSidecar(const std::filesystem::path& url, const std::string& fileId);
// AnnotationStore::quarantine without the lock.
std::filesystem::path quarantineAnnotationSidecar(const std::filesystem::path& url);
// AnnotationStore::keepPreviousGeneration without the lock.
void keepPreviousSidecarGeneration(const std::filesystem::path& url);
// The decoded file, or none for any failure, with nothing logged or moved: for surveys that only look.
std::optional<AnnotationDocumentFile> readSidecarQuietly(const std::filesystem::path& url);

}  // namespace quillar
