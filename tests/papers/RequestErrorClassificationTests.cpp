// The Zozudu error texts and the sorting of request failures into cancelled, offline, transient and permanent.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/papers/RequestErrorClassification.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar::test {
namespace {

class EnglishTexts {
public:
    EnglishTexts() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
    }
    ~EnglishTexts() { L10nCatalog::setSharedForTesting(nullptr); }
};

template <typename E>
std::exception_ptr wrap(E error) {
    return std::make_exception_ptr(std::move(error));
}

std::exception_ptr urlError(int code) { return wrap(platform::NetworkError(code, "url")); }

TEST(ZozuduAPIErrorText, EachCaseReadsItsText) {
    EnglishTexts english;
    const struct {
        ZozuduAPIError error;
        std::string text;
    } cases[] = {
        {ZozuduAPIError::httpError(500, "oops"), "Zozudu API error 500: oops"},
        {ZozuduAPIError::httpError(500, std::nullopt), "Zozudu API error 500: "},
        {ZozuduAPIError::rateLimited(30.0), "Rate limited. Retry after 30s."},
        {ZozuduAPIError::rateLimited(std::nullopt), "Rate limited by Zozudu API."},
        {ZozuduAPIError::serviceUnavailable(0.5), "Zozudu is unavailable. Retry after 0s."},
        {ZozuduAPIError::serviceUnavailable(2.9), "Zozudu is unavailable. Retry after 2s."},
        // A delay that is no whole number of seconds reads as no delay at all.
        {ZozuduAPIError::serviceUnavailable(1e300), "Zozudu is temporarily unavailable."},
        {ZozuduAPIError::forbidden("secret body"),
         "Zozudu did not allow this change. The library is read-only for your account, or the API key has no write "
         "access."},
        {ZozuduAPIError::decodingError(wrap(std::runtime_error("bad key"))), "Decoding error: bad key"},
        {ZozuduAPIError::networkError(wrap(std::runtime_error(""))), "Network error: "},
        {ZozuduAPIError::notImplemented("uploads"), "Not yet implemented: uploads"},
        {ZozuduAPIError::notFound(), "Item not found on Zozudu."},
        {ZozuduAPIError::authRequired(), "Authentication required. Please sign in to Zozudu."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.localizedDescription(), c.text);
    EXPECT_EQ(ZozuduAPIError::forbidden("secret body").body(), "secret body");
}

TEST(RequestErrorClassification, SortsEveryKindOfFailure) {
    using C = RequestErrorClass;
    const struct {
        const char* what;
        std::exception_ptr error;
        C expected;
    } cases[] = {
        {"task cancelled", wrap(CancellationError()), C::cancelled},
        {"408", wrap(ZozuduAPIError::httpError(408, std::nullopt)), C::transient},
        {"499", wrap(ZozuduAPIError::httpError(499, std::nullopt)), C::permanent},
        {"500", wrap(ZozuduAPIError::httpError(500, std::nullopt)), C::transient},
        {"599", wrap(ZozuduAPIError::httpError(599, std::nullopt)), C::transient},
        {"600", wrap(ZozuduAPIError::httpError(600, std::nullopt)), C::permanent},
        {"429 with delay", wrap(ZozuduAPIError::rateLimited(3.0)), C::transient},
        {"429 without", wrap(ZozuduAPIError::rateLimited(std::nullopt)), C::transient},
        {"503", wrap(ZozuduAPIError::serviceUnavailable(std::nullopt)), C::transient},
        {"keychain locked", wrap(ZozuduAPIError::keychainLocked()), C::transient},
        {"401", wrap(ZozuduAPIError::authRequired()), C::permanent},
        {"404", wrap(ZozuduAPIError::notFound()), C::permanent},
        {"not implemented", wrap(ZozuduAPIError::notImplemented("x")), C::permanent},
        {"wrapped cancellation", wrap(ZozuduAPIError::networkError(wrap(CancellationError()))), C::cancelled},
        {"wrapped -999", wrap(ZozuduAPIError::networkError(urlError(-999))), C::cancelled},
        {"wrapped -1009", wrap(ZozuduAPIError::networkError(urlError(-1009))), C::offline},
        // A foreign error counts as transient inside networkError but permanent by itself.
        {"wrapped foreign", wrap(ZozuduAPIError::networkError(wrap(std::runtime_error("x")))), C::transient},
        {"bare foreign", wrap(std::runtime_error("decode")), C::permanent},
        {"bare -1001", urlError(-1001), C::transient},
        {"bare -1009", urlError(-1009), C::offline},
        {"bare -1018", urlError(-1018), C::offline},
        {"bare -1020", urlError(-1020), C::offline},
        {"bare -999", urlError(-999), C::cancelled},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyRequestError(c.error), c.expected) << c.what;
}

}  // namespace
}  // namespace quillar::test
