#pragma once
// A PDF version, ordered by major then minor.
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillar {

struct PDFVersion {
    std::int64_t major = 1;
    std::int64_t minor = 0;

    auto operator<=>(const PDFVersion&) const = default;

    // From text such as a /Version name: exactly two period-separated pieces of one or two characters,
    // each a non-negative base-10 integer. "1.7" and "1.10" parse; "1", "1.7.2", "123.4", ".7", "1.-2" do not.
    static std::optional<PDFVersion> parse(std::string_view text);
};

}  // namespace quillar
