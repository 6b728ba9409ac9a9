#pragma once
#include <optional>
#include <string>

namespace quillar {

// The model label of the computer when it is a Mac; none on any other machine (always none on Linux).
std::optional<std::string> macModelLabel();

}  // namespace quillar
