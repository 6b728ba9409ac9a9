#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/zozudu/ZozuduAnnotationAPI.h"
#include "Quillar/zozudu/ZozuduCensus.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationJSON.h"
#include "Quillar/zozudu/annotations/ZozuduWriteResponse.h"
#include "Quillar/zozudu/transport/ZozuduTransport.h"

namespace quillar {

namespace {

bool isStaleVersion(const ZozuduAPIError& error) {
    return error.code() == ZozuduAPIError::Code::httpError && error.statusCode() == 412;
}

// The first `count` characters of UTF-8 text.
std::string prefixCharacters(const std::string& text, int count) {
    std::size_t bytes = 0;
    for (int characters = 0; bytes < text.size() && characters < count; ++characters) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    return text.substr(0, bytes);
}

}  // namespace

const ZozuduTransport& ZozuduAnnotationAPI::requireTransport() const {
    if (!transport_) throw ZozuduAPIError::notImplemented("annotation sync");
    return *transport_;
}

std::vector<ZozuduAnnotationResponse> ZozuduAnnotationAPI::fetchListedAnnotations(
    const std::string& userID, const std::string& attachmentKey, const std::optional<std::string>& groupID,
    std::stop_token stop) const {
    const std::string path = zozuduLibraryPath(userID, groupID) + "/items/" + attachmentKey + "/children";
    return requireTransport().fetchAllPages<ZozuduAnnotationResponse>(path, {{"itemType", "annotation"}},
                                                                      std::nullopt, decodeZozuduAnnotationResponses,
                                                                      stop);
}

std::vector<ZozuduAnnotation> ZozuduAnnotationAPI::fetchAnnotations(const std::string& userID,
                                                                    const std::string& attachmentKey,
                                                                    const std::optional<std::string>& groupID,
                                                                    std::stop_token stop) const {
    std::vector<ZozuduAnnotation> annotations;
    for (auto& row : fetchListedAnnotations(userID, attachmentKey, groupID, stop)) {
        annotations.push_back(std::move(row.data));
    }
    return annotations;
}

ZozuduAnnotation ZozuduAnnotationAPI::fetchAnnotation(const std::string& userID, const std::string& key,
                                                      const std::optional<std::string>& groupID,
                                                      std::stop_token stop) const {
    const std::string path = zozuduLibraryPath(userID, groupID) + "/items/" + key;
    return requireTransport()
        .fetchVersionedJSONPage<ZozuduAnnotationResponse>(path, {}, std::nullopt, decodeZozuduAnnotationResponse,
                                                          stop)
        .value.data;
}

ZozuduAnnotation ZozuduAnnotationAPI::createAnnotation(const std::string& userID, const ZozuduAnnotationWrite& write,
                                                       const std::optional<std::string>& groupID,
                                                       std::stop_token stop) const {
    const std::string path = zozuduLibraryPath(userID, groupID) + "/items";
    const ZozuduWriteResponse response = requireTransport().postJSON(path, encodeZozuduAnnotationWrites({write}), stop);
    if (response.failed && !response.failed->empty()) {
        const ZozuduWriteFailure& failure = response.failed->begin()->second;
        DiagnosticsLog::appendFailure("zozudu", "annotation create refused (" + write.annotationType + ")",
                                      std::to_string(failure.code) + " " + prefixCharacters(failure.message, 200));
        throw ZozuduAPIError::httpError(static_cast<int>(failure.code), failure.message);
    }
    if (response.success) {
        if (auto created = response.success->find("0"); created != response.success->end()) {
            return fetchAnnotation(userID, created->second, groupID, stop);
        }
    }
    throw ZozuduAPIError::httpError(200, std::string("No successful annotation in response"));
}

ZozuduAnnotation ZozuduAnnotationAPI::patchAnnotation(const std::string& userID, const std::string& key,
                                                      const ZozuduAnnotationPatch& patch,
                                                      const std::optional<std::string>& groupID,
                                                      std::optional<std::int64_t> expectedVersion,
                                                      std::stop_token stop) const {
    const ZozuduTransport& transport = requireTransport();
    const std::string path = zozuduLibraryPath(userID, groupID) + "/items/" + key;
    const std::string body = encodeZozuduAnnotationPatch(patch);
    if (expectedVersion) {
        // The caller holds the version it merged against: a newer one on the server must reach it as a conflict.
        transport.patchJSON(path, body, expectedVersion, stop);
        return fetchAnnotation(userID, key, groupID, stop);
    }
    for (bool repeated = false;; repeated = true) {
        try {
            const ZozuduAnnotation current = fetchAnnotation(userID, key, groupID, stop);
            transport.patchJSON(path, body, current.version, stop);
            return fetchAnnotation(userID, key, groupID, stop);
        } catch (const ZozuduAPIError& error) {
            if (repeated || !isStaleVersion(error)) throw;
        }
    }
}

void ZozuduAnnotationAPI::deleteAnnotation(const std::string& userID, const std::string& key,
                                           const std::optional<std::string>& groupID, std::stop_token stop) const {
    const ZozuduTransport& transport = requireTransport();
    std::int64_t version = 0;
    try {
        version = fetchAnnotation(userID, key, groupID, stop).version;
    } catch (const ZozuduAPIError& error) {
        if (error.code() == ZozuduAPIError::Code::notFound) return;
        throw;
    }
    try {
        transport.deleteAt(zozuduLibraryPath(userID, groupID) + "/items/" + key, version, stop);
    } catch (const ZozuduAPIError& error) {
        if (error.code() != ZozuduAPIError::Code::notFound) throw;
    }
}

}  // namespace quillar
