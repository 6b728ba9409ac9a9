#pragma once
// Facts about a catalogue document's attachment that decide where its PDF can come from.
#include <optional>
#include <string>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

// The file hash in lower case when, trimmed, it is exactly 32 hexadecimal digits; else none.
std::optional<std::string> normalizedMD5Hex(const std::optional<std::string>& text);

// True for a stored (not linked) attachment of the personal library: a file, no group, not a sample paper.
bool isStoredPersonalFile(const RemoteDocument& document);

// The attachment is linked from the user's own disk ("linked_file" in any letter case).
bool isLinkedFile(const RemoteDocument& document);

}  // namespace quillar
