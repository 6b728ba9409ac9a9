#include "Quillar/pdf/objects/PDFVersion.h"

#include <charconv>

namespace quillar {

namespace {

std::optional<std::int64_t> versionPiece(std::string_view piece) {
    if (piece.empty() || piece.size() > 2) return std::nullopt;
    if (piece.front() == '+') piece.remove_prefix(1);  // a sign is part of the integer reading
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PDFVersion> PDFVersion::parse(std::string_view text) {
    auto period = text.find('.');
    if (period == std::string_view::npos) return std::nullopt;
    auto rest = text.substr(period + 1);
    if (rest.find('.') != std::string_view::npos) return std::nullopt;
    auto major = versionPiece(text.substr(0, period));
    auto minor = versionPiece(rest);
    if (!major || !minor) return std::nullopt;
    return PDFVersion{*major, *minor};
}

}  // namespace quillar
