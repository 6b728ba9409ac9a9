#include "Quillar/ink/pencil/PencilPaletteRequest.h"

#include "Quillar/foundation/records/UUID.h"

namespace quillar {

PencilPaletteRequest PencilPaletteRequest::make(std::optional<platform::Point> location) {
    return {location, makeUUIDString()};
}

}  // namespace quillar
