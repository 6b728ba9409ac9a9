#pragma once
// Locale-aware text comparison and search, as the library lists and titles need them: a case-insensitive order
// that keeps accents apart (collation at secondary strength) and a containment test that ignores case and
// diacritics (string search at primary strength). The ICU objects behind these live per thread, so nothing ICU
// crosses threads; the locale is an ICU locale id such as "de" or "sv".
#include <memory>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

namespace quillar {

namespace LocaleText {

// The locale in force for library texts: the interface language's code.
std::string currentLocale();

// Negative, 0 or positive as `a` sorts before, with or after `b`, ignoring case.
int compare(std::string_view a, std::string_view b, const std::string& locale);
inline bool ascending(std::string_view a, std::string_view b, const std::string& locale) {
    return compare(a, b, locale) < 0;
}

// File-name order as a file browser shows it: case ignored, accents kept apart, digit runs compared by value
// ("Paper 9" before "Paper 10"). Negative, 0 or positive like `compare`.
int compareFileNames(std::string_view a, std::string_view b, const std::string& locale);

// Whether `haystack` contains `needle`, ignoring case and diacritics. An empty needle is never found.
bool contains(std::string_view haystack, std::string_view needle, const std::string& locale);

// The primary collation weights of a text in the order met, ignorable ones left out: what the search above
// compares. Where a text contains a needle, the needle's weights occur contiguously in the text's, so a text whose
// weights lack the needle's cannot contain it. Appended to `out`.
void appendPrimaryWeights(std::string_view text, const std::string& locale, std::vector<std::uint32_t>& out);

// One needle searched in many texts: the search object is made once. Use it on the thread that made it.
class Search {
public:
    Search(std::string_view needle, const std::string& locale);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    bool foundIn(std::string_view haystack);
    bool foundIn(std::u16string_view haystack);
    bool isEmpty() const { return needle_.empty(); }

private:
    struct Engine;
    std::u16string needle_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace LocaleText

}  // namespace quillar
