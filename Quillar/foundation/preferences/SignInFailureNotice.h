#pragma once
// The kinds of sign-in failure the library screens show a notice for.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

// `unavailable`: sign-in cannot run in this build (no Zozudu client is built in).
enum class SignInFailureNotice { network, other, unavailable };

template <>
struct EnumRawValues<SignInFailureNotice> {
    static constexpr std::array<std::string_view, 3> values = {"network", "other", "unavailable"};
};

}  // namespace quillar
