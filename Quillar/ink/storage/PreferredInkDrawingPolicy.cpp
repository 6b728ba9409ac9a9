#include "Quillar/ink/storage/PreferredInkDrawingPolicy.h"

namespace quillar {

platform::ink::DrawingPolicy preferredInkDrawingPolicy() { return platform::ink::DrawingPolicy::anyInput; }

}  // namespace quillar
