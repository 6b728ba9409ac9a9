#pragma once
// One printf-style argument of a catalogue text: %@ takes any argument (a number in its plain text form), %s a
// text, %d %i %u %x %o %c an integer, %f %e %g %a a real number.
#include <cstdint>
#include <string>
#include <variant>

namespace quillar {

using FormatArgument = std::variant<std::int64_t, double, std::string>;

}  // namespace quillar
