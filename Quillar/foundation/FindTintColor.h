#pragma once
// The colour of find highlights, chosen by the user ("lexomir.findTintColor"), with a light and a dark appearance.
#include <array>
#include <optional>
#include <string>

namespace quillar::platform { class Defaults; }

namespace quillar {

enum class FindTintColor { red, yellow, orange, green, blue, pink };

inline constexpr std::array<FindTintColor, 6> allFindTintColors{FindTintColor::red,   FindTintColor::yellow,
                                                                 FindTintColor::orange, FindTintColor::green,
                                                                 FindTintColor::blue,  FindTintColor::pink};
inline constexpr char findTintColorKey[] = "lexomir.findTintColor";

std::string rawValue(FindTintColor color);
std::optional<FindTintColor> findTintColorFromRaw(const std::string& raw);
// The catalogue text of "color.<raw value>".
std::string localizedLabel(FindTintColor color);

// The stored choice; red when unset or unknown.
FindTintColor storedFindTintColor(const platform::Defaults& defaults);

struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const RGBA&) const = default;
};

// The opaque colour of a find hit, and the translucent fill over its text.
RGBA findTintStrongColor(FindTintColor color, bool dark);
RGBA findTintFillColor(FindTintColor color, bool dark);

}  // namespace quillar
