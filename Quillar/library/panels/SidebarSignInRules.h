#pragma once
// The rules of the sidebar's signed-out content: which notice a sign-in outcome leaves, and when the sample
// library's collections are listed.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/preferences/SignInFailureNotice.h"
#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

// None after a success or a cancel; `network` for a network failure; `unavailable` when sign-in is not configured
// (no Zozudu client in this build); `other` for every other reason.
std::optional<SignInFailureNotice> signInNotice(std::optional<QuillarAnalytics::FailureReason> outcome);

// The catalogue key of the notice's text.
const char* signInNoticeKey(SignInFailureNotice notice);

// Only while the library has collections and at least one sample document (an id beginning with "sample-").
bool sampleCollectionsVisible(const std::vector<RemoteCollection>& collections,
                              const std::vector<RemoteDocument>& documents);

}  // namespace quillar
