#include "Quillar/foundation/records/RecordFields.h"

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

bool isASCII(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (isASCII(a) && isASCII(b)) return false;
    return nfc(a) == nfc(b);
}

std::string canonicalForm(std::string_view text) {
    if (isASCII(text)) return std::string(text);
    return nfc(text);
}

}  // namespace quillar
