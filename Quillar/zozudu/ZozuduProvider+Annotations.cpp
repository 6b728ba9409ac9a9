#include <chrono>

#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduAnnotationAPI.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationPatch.h"

namespace quillar {

std::shared_ptr<const ZozuduAnnotationAPI> ZozuduProvider::requireAnnotationAPI() const {
    auto api = annotationAPI();
    if (!api) throw ZozuduAPIError::notImplemented("annotation sync");
    return api;
}

std::vector<RemoteAnnotationDTO> ZozuduProvider::listAnnotations(const std::string& attachmentKey,
                                                                 std::stop_token stop) {
    auto api = requireAnnotationAPI();
    std::vector<RemoteAnnotationDTO> records;
    for (const auto& row : api->fetchListedAnnotations(userID(), attachmentKey, activeGroupID(), stop)) {
        if (auto record = ZozuduAnnotationAPI::remoteRecord(row)) records.push_back(std::move(*record));
    }
    return records;
}

std::vector<RemoteAnnotationDTO> ZozuduProvider::fetchAnnotations(const std::string& attachmentKey,
                                                                  const std::set<std::string>& /*protectedKeys*/,
                                                                  std::stop_token stop) {
    // The sort-index repair needs page heights of the attachment's PDF, which this build cannot measure yet: the
    // listing is answered unrepaired.
    return listAnnotations(attachmentKey, stop);
}

RemoteAnnotationDTO ZozuduProvider::pushAnnotation(const RemoteAnnotationDTO& record, std::stop_token stop) {
    auto api = requireAnnotationAPI();
    auto write = ZozuduAnnotationWrite::fromRemote(record);
    if (!write) throw ZozuduAPIError::httpError(400, std::string("Annotation is missing parent attachment key"));
    const ZozuduAnnotation created = api->createAnnotation(userID(), *write, activeGroupID(), stop);
    if (auto converted = ZozuduAnnotationAPI::remoteRecord(created)) return *converted;
    RemoteAnnotationDTO pushed = record;
    pushed.id = created.key;
    pushed.lastModified = std::chrono::system_clock::now();
    return pushed;
}

ZozuduAnnotationPatch ZozuduProvider::annotationSortIndex(const ZozuduAnnotationPatch& patch,
                                                          const std::string& /*attachmentKey*/) {
    requireAnnotationAPI();
    // Without page heights the sort index cannot be computed: the patch goes as it is.
    return patch;
}

}  // namespace quillar
