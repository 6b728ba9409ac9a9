#include "Quillar/library/MacModelLabel.h"

namespace quillar {

std::optional<std::string> macModelLabel() { return std::nullopt; }

}  // namespace quillar
