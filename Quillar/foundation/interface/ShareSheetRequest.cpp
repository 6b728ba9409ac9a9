#include "Quillar/foundation/interface/ShareSheetRequest.h"

#include <cmath>

#include "Quillar/foundation/interface/ModalCardLayout.h"
#include "Quillar/foundation/records/UUID.h"

namespace quillar {

ShareSheetRequest ShareSheetRequest::make(std::vector<std::string> urls) { return {makeUUIDString(), std::move(urls)}; }

platform::Size shareSheetPreferredSize(platform::Size windowSize) {
    const double factor = layoutScale(windowSize);
    return {std::round(980 * factor), std::round(720 * factor)};
}

}  // namespace quillar
