#pragma once
// Identifiers from outside (account ids, file ids, attachment keys) become folder and file names only through this.
#include <optional>
#include <string>
#include <string_view>

namespace quillar::platform {

// True for 1 to 128 characters of A-Z a-z 0-9 and "-", "_", "." that are not "." or "..": a name that stays
// inside the folder it is joined to and means the same on every file system.
bool isSafePathComponent(std::string_view name);

// The name itself when it is safe, else none.
std::optional<std::string> safePathComponent(std::string_view name);

}  // namespace quillar::platform

namespace quillar {
using platform::isSafePathComponent;
using platform::safePathComponent;
}  // namespace quillar
