#pragma once
#include <string>

namespace quillar::platform {

// A font the page text is set in, as the page layer reports it per character.
struct PDFPageFont {
    // The font's name without a subset tag ("ABCDEF+").
    std::string name;
    // The size the text is drawn at, in points; always finite and positive.
    double pointSize = 0;
    // The font says it is bold: the embedded font program's style, else its descriptor (/FontWeight 600 or more,
    // or the ForceBold flag). The name is not looked at.
    bool boldTrait = false;

    bool operator==(const PDFPageFont&) const = default;
};

}  // namespace quillar::platform
