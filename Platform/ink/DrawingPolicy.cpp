#include "Platform/ink/DrawingPolicy.h"

namespace quillar::platform::ink {

std::string_view name(DrawingPolicy policy) { return policy == DrawingPolicy::pencilOnly ? "pencilOnly" : "anyInput"; }

}  // namespace quillar::platform::ink
