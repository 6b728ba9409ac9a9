#pragma once
// The user's own translation terms. Here only how a selected text becomes a term.
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

struct TranslationUserDictionary {
    // The text as a dictionary term: a hyphen at a line break joins the two halves, white-space runs become one
    // space, punctuation and white space go from both ends; none when nothing is left.
    static std::optional<std::string> normalizedTerm(std::string_view text);
};

}  // namespace quillar
