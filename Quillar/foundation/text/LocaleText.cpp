#include "Quillar/foundation/text/LocaleText.h"

#include <unicode/locid.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/usearch.h>

#include <map>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::LocaleText {

namespace {

struct CollatorDeleter {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorHandle = std::unique_ptr<UCollator, CollatorDeleter>;

// ICU wants "de_CH" where the catalogue says "de-CH" or "zh-Hans".
std::string icuLocaleID(const std::string& locale) {
    std::string id = locale;
    for (char& c : id)
        if (c == '-') c = '_';
    return id;
}

// This thread's collator for a locale at a strength; made on first use, kept for the thread's life.
UCollator* threadCollator(const std::string& locale, UCollationStrength strength) {
    thread_local std::map<std::pair<std::string, int>, CollatorHandle> collators;
    auto key = std::pair{locale, static_cast<int>(strength)};
    if (auto found = collators.find(key); found != collators.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    CollatorHandle collator(ucol_open(icuLocaleID(locale).c_str(), &status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));  // the root order
    }
    ucol_setStrength(collator.get(), strength);
    return collators.emplace(key, std::move(collator)).first->second.get();
}

}  // namespace

std::string currentLocale() { return L10nCatalog::resolvedLanguageCode(); }

int compare(std::string_view a, std::string_view b, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = ucol_strcollUTF8(threadCollator(locale, UCOL_SECONDARY), a.data(),
                                               static_cast<int32_t>(a.size()), b.data(),
                                               static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return a.compare(b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int compareFileNames(std::string_view a, std::string_view b, const std::string& locale) {
    thread_local std::map<std::string, CollatorHandle> collators;
    auto found = collators.find(locale);
    if (found == collators.end()) {
        UErrorCode status = U_ZERO_ERROR;
        CollatorHandle collator(ucol_open(icuLocaleID(locale).c_str(), &status));
        if (U_FAILURE(status) || !collator) {
            status = U_ZERO_ERROR;
            collator.reset(ucol_open("", &status));
        }
        ucol_setStrength(collator.get(), UCOL_SECONDARY);
        ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        found = collators.emplace(locale, std::move(collator)).first;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ucol_strcollUTF8(found->second.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return a.compare(b);
    if (result == UCOL_EQUAL) return a.compare(b);  // a strict order even for names equal but for case
    return result == UCOL_LESS ? -1 : 1;
}

void appendPrimaryWeights(std::string_view text, const std::string& locale, std::vector<std::uint32_t>& out) {
    const std::u16string units = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    UCollationElements* elements = ucol_openElements(threadCollator(locale, UCOL_PRIMARY),
                                                     reinterpret_cast<const UChar*>(units.data()),
                                                     static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return;
    for (int32_t element = ucol_next(elements, &status); U_SUCCESS(status) && element != UCOL_NULLORDER;
         element = ucol_next(elements, &status)) {
        const auto primary = static_cast<std::uint32_t>(ucol_primaryOrder(element));
        if (primary != 0) out.push_back(primary);
    }
    ucol_closeElements(elements);
}

struct Search::Engine {
    UStringSearch* search = nullptr;
    // A search needs some text when it is made; the first real text replaces it.
    std::u16string placeholder = u" ";
    ~Engine() {
        if (search) usearch_close(search);
    }
};

Search::Search(std::string_view needle, const std::string& locale) : needle_(utf16(needle)) {
    if (needle_.empty()) return;
    engine_ = std::make_unique<Engine>();
    UErrorCode status = U_ZERO_ERROR;
    // The search owns no collator of its own: it uses this thread's primary-strength one.
    UCollator* collator = threadCollator(locale, UCOL_PRIMARY);
    engine_->search = usearch_openFromCollator(reinterpret_cast<const UChar*>(needle_.data()),
                                               static_cast<int32_t>(needle_.size()),
                                               reinterpret_cast<const UChar*>(engine_->placeholder.data()),
                                               static_cast<int32_t>(engine_->placeholder.size()), collator, nullptr,
                                               &status);
    if (U_FAILURE(status)) {
        if (engine_->search) usearch_close(engine_->search);
        engine_->search = nullptr;
    }
}

Search::~Search() = default;

bool Search::foundIn(std::u16string_view haystack) {
    if (needle_.empty() || haystack.empty()) return false;
    if (!engine_ || !engine_->search) return haystack.find(needle_) != std::u16string_view::npos;
    UErrorCode status = U_ZERO_ERROR;
    usearch_setText(engine_->search, reinterpret_cast<const UChar*>(haystack.data()),
                    static_cast<int32_t>(haystack.size()), &status);
    if (U_FAILURE(status)) return false;
    // The next call sets its own text before searching, so the caller's text is never read again.
    int32_t at = usearch_first(engine_->search, &status);
    return U_SUCCESS(status) && at != USEARCH_DONE;
}

bool Search::foundIn(std::string_view haystack) {
    if (needle_.empty() || haystack.empty()) return false;
    return foundIn(std::u16string_view(utf16(haystack)));
}

bool contains(std::string_view haystack, std::string_view needle, const std::string& locale) {
    Search search(needle, locale);
    return search.foundIn(haystack);
}

}  // namespace quillar::LocaleText
