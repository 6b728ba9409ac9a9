#include "Quillar/foundation/ShareSheetRequest.h"

#include <openssl/rand.h>

#include <cmath>
#include <cstdio>

#include "Quillar/foundation/ModalCardLayout.h"

namespace quillar {

namespace {

std::string newUUID() {
    unsigned char b[16];
    RAND_bytes(b, sizeof b);
    b[6] = (b[6] & 0x0F) | 0x40;
    b[8] = (b[8] & 0x3F) | 0x80;
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace

ShareSheetRequest ShareSheetRequest::make(std::vector<std::string> urls) { return {newUUID(), std::move(urls)}; }

platform::Size shareSheetPreferredSize(platform::Size windowSize) {
    const double factor = layoutScale(windowSize);
    return {std::round(980 * factor), std::round(720 * factor)};
}

}  // namespace quillar
