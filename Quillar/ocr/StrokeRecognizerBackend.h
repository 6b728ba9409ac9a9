#pragma once
// The handwriting recogniser's side that the rest of the application relies on: the one normalisation of
// handwriting text used wherever recognised ink is matched, and the search of a page's handwriting for a query
// through an installed recogniser. No recogniser ships with the application: until one is installed the search is
// unavailable and callers show handwriting hits without an outline.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/ink/Drawing.h"

#include <unicode/uchar.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct StrokeRecognizerBackend {
    using Rects = std::vector<Rect>;

    // A recogniser of handwriting. Main thread; `searchRects` may answer later, on the main thread.
    class Recognizer {
    public:
        virtual ~Recognizer() = default;
        // Names the recogniser and its model; none while it cannot be used.
        virtual std::optional<std::string> signature() const = 0;
        // The rectangles (in the drawing's space) of the handwriting matching the query: trimmed, whole and
        // partial words, ignoring case.
        virtual void searchRects(const platform::ink::Drawing& drawing, const std::string& query,
                                 const std::string& signature, std::function<void(Rects)> done) = 0;
    };

    // Replaces the recogniser (none: unavailable again).
    static void install(std::shared_ptr<Recognizer> recognizer);
    // The installed recogniser's signature; none without a usable one.
    static std::optional<std::string> recognizerSignature();
    // Calls `done` with the matches, or with none at once without a recogniser.
    static void searchRects(const platform::ink::Drawing& drawing, const std::string& query,
                            const std::string& signature, std::function<void(Rects)> done);

    // Compatibility-composed (NFKC), lower-cased, with every Unicode white-space character removed, so that case,
    // line breaks and spacing never decide whether handwriting matches.
    static std::string matchKey(std::string_view text) {
        std::u16string lowered = lowercased(std::u16string_view(nfkc(utf16(text))));
        std::u16string kept;
        kept.reserve(lowered.size());
        for (char32_t scalar : scalars(lowered)) {
            if (u_isUWhiteSpace(UChar32(scalar))) continue;
            if (scalar > 0xFFFF) {
                kept.push_back(char16_t(0xD800 + ((scalar - 0x10000) >> 10)));
                kept.push_back(char16_t(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
            } else {
                kept.push_back(char16_t(scalar));
            }
        }
        return utf8(kept);
    }
};

}  // namespace quillar
