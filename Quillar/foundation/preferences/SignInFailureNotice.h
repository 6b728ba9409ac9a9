#pragma once
// The kinds of sign-in failure the library screens show a notice for.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class SignInFailureNotice { network, other };

template <>
struct EnumRawValues<SignInFailureNotice> {
    static constexpr std::array<std::string_view, 2> values = {"network", "other"};
};

}  // namespace quillar
