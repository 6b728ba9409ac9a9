// Open errors: their texts, the wrapping of WebDAV fetch failures, what counts as a cancellation, and how they are
// classified for the failure signals.
#include <gtest/gtest.h>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/sync/webdav/WebDAVNotConfigured.h"
#include "Quillar/sync/webdav/WebDAVNotVerified.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar {
namespace {

using Open = LibraryOpenError;
using Reason = QuillarAnalytics::OpenFailureReason;

template <class E>
std::exception_ptr error(E e) {
    return std::make_exception_ptr(std::move(e));
}

Open rethrownOpenError(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const Open& open) {
        return open;
    }
}

TEST(LibraryOpenError, TextsComeFromTheCatalogue) {
    EXPECT_EQ(Open::noPDF().errorDescription(), L10nCatalog::localizedText("library.error.no_pdf"));
    EXPECT_EQ(Open::webDAVFileUploading().errorDescription(), L10nCatalog::localizedText("webdav.error.zip_missing"));
    EXPECT_EQ(Open::linkedFileNotFound("paper.pdf").errorDescription(),
              L10nCatalog::formattedText("linked.error.not_found", {std::string("paper.pdf")}));
    // Without a name the text is formatted with the empty text.
    EXPECT_EQ(Open::linkedFileUnreadable(std::nullopt).errorDescription(),
              L10nCatalog::formattedText("linked.error.unreadable", {std::string()}));
    const WebDAVServerURL server{"https://dav.example.org/", "dav.example.org", WebDAVServerKind::other};
    EXPECT_EQ(Open::webDAV(WebDAVError::unreachable(WebDAVError::UnreachableReason::timeout), server)
                  .errorDescription(),
              L10nCatalog::formattedText("webdav.error.unreachable", {std::string("dav.example.org")}));
}

TEST(LibraryOpenError, WrappingTurnsWebDAVFailuresIntoOpenErrors) {
    const WebDAVServerURL server{"https://dav.example.org/", "dav.example.org", WebDAVServerKind::nextcloud};
    auto wrapped = rethrownOpenError(Open::wrapping(error(WebDAVError::auth()), server));
    EXPECT_EQ(wrapped, Open::webDAV(WebDAVError::auth(), server));

    WebDAVServerCheck::Result result{WebDAVServerCheck::Outcome::dirMissing, WebDAVError::dirMissing(true)};
    wrapped = rethrownOpenError(Open::wrapping(error(WebDAVNotVerified(result)), std::nullopt));
    EXPECT_EQ(wrapped.code(), Open::Code::webDAVNotVerified);
    EXPECT_EQ(wrapped.checkResult(), result);

    wrapped = rethrownOpenError(Open::wrapping(error(WebDAVNotConfigured()), server));
    EXPECT_EQ(wrapped.code(), Open::Code::webDAVNotConfigured);

    auto other = error(ZozuduAPIError::notFound());
    EXPECT_EQ(Open::wrapping(other, server), other);
}

TEST(LibraryOpenError, CancellationsAreRecognisedThroughWrappers) {
    const auto cancelledTransport = error(platform::NetworkError(platform::NetworkError::cancelled, "cancelled"));
    const auto timedOut = error(platform::NetworkError(platform::NetworkError::timedOut, "timed out"));
    EXPECT_TRUE(isCancellationError(error(CancellationError())));
    EXPECT_TRUE(isCancellationError(cancelledTransport));
    EXPECT_TRUE(isCancellationError(error(ZozuduAPIError::networkError(cancelledTransport))));
    EXPECT_TRUE(isCancellationError(
        error(ZozuduAPIError::networkError(error(ZozuduAPIError::networkError(error(CancellationError())))))));
    EXPECT_FALSE(isCancellationError(error(ZozuduAPIError::networkError(timedOut))));
    EXPECT_FALSE(isCancellationError(timedOut));
    EXPECT_FALSE(isCancellationError(error(Open::noPDF())));
    EXPECT_FALSE(isCancellationError(nullptr));
}

TEST(LibraryOpenError, FailureReasonsForTheSignals) {
    const WebDAVServerCheck::Result noError{WebDAVServerCheck::Outcome::other, std::nullopt};
    const WebDAVServerCheck::Result authFailed{WebDAVServerCheck::Outcome::auth, WebDAVError::auth()};
    struct Case {
        std::exception_ptr error;
        Reason reason;
    } cases[] = {
        {error(Open::webDAV(WebDAVError::forbidden(), std::nullopt)), Reason::unknown},  // rejected has no open twin
        {error(Open::webDAV(WebDAVError::unreachable(WebDAVError::UnreachableReason::noHost), std::nullopt)),
         Reason::network},
        {error(Open::webDAV(WebDAVError::tls(WebDAVError::TLSKind::cleartext), std::nullopt)), Reason::notConfigured},
        {error(Open::webDAVNotVerified(noError, std::nullopt)), Reason::notConfigured},
        {error(Open::webDAVNotVerified(authFailed, std::nullopt)), Reason::auth},
        {error(Open::linkedFileNotFound("a.pdf")), Reason::notFound},
        {error(Open::noPDF()), Reason::notFound},
        {error(Open::webDAVFileUploading()), Reason::notFound},
        {error(Open::linkedFileUnreadable(std::nullopt)), Reason::unreadable},
        {error(Open::invalidLocalPDF()), Reason::unreadable},
        {error(Open::webDAVNotConfigured()), Reason::notConfigured},
        {error(Open::linkedFileNoBase()), Reason::notConfigured},
        {error(Open::syntheticDocument()), Reason::unknown},
        {error(Open::linkedFileNoPermission()), Reason::unknown},
        {error(CancellationError()), Reason::cancelled},
        {error(ZozuduAPIError::httpError(401, std::nullopt)), Reason::auth},
        {error(WebDAVNotConfigured()), Reason::notConfigured},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuillarAnalytics::rawValue(QuillarAnalytics::openFailureReason(c.error)),
                  QuillarAnalytics::rawValue(c.reason));
    EXPECT_EQ(QuillarAnalytics::syncFailureReason(error(WebDAVNotVerified(noError))),
              QuillarAnalytics::FailureReason::notConfigured);
    EXPECT_EQ(QuillarAnalytics::syncFailureReason(error(WebDAVError::insufficientStorage())),
              QuillarAnalytics::FailureReason::rejected);
}

class RecordingAnalytics final : public AnalyticsService {
public:
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        events.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

TEST(LibraryOpenError, AFailedDownloadIsReportedWithItsReasonAndWhetherItWasBulk) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::install(analytics);
    QuillarAnalytics::trackDownloadFailed(QuillarAnalytics::openFailureReason(error(Open::webDAVNotOnServer())), true);
    QuillarAnalytics::trackDownloadFailed(Reason::network, false);
    AnalyticsService::install(nullptr);
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].first, "Download.failed");
    EXPECT_EQ(analytics->events[0].second.at("reason"), "not_found");
    EXPECT_EQ(analytics->events[0].second.at("bulk"), "1");
    EXPECT_EQ(analytics->events[1].second.at("reason"), "network");
    EXPECT_EQ(analytics->events[1].second.at("bulk"), "0");
}

}  // namespace
}  // namespace quillar
