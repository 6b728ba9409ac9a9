#include "Quillar/annotations/document/IntegrityTrigger.h"

#include "Quillar/annotations/store/AnnotationStoreError.h"
#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

namespace {

using Kind = QuillarIntegrityHold::Kind;

void describeStoreFailure(const std::exception_ptr& error, QuillarIntegrityHold& hold) {
    try {
        if (error) std::rethrow_exception(error);
        hold.reasonCode = "load_failed: ";
    } catch (const AnnotationStoreError& storeError) {
        if (storeError.code() == AnnotationStoreError::Code::corrupt) {
            hold.reasonCode = "corrupt: " + storeError.underlying();
            hold.quarantinedPath = storeError.url().filename().string();
        } else if (storeError.code() == AnnotationStoreError::Code::unreadable) {
            hold.reasonCode = "unreadable: " + storeError.underlying();
        } else {
            hold.reasonCode = "load_failed: " + storeError.localizedDescription();
        }
    } catch (const Error& other) {
        hold.reasonCode = "load_failed: " + other.localizedDescription();
    } catch (const std::exception& other) {
        hold.reasonCode = std::string("load_failed: ") + other.what();
    } catch (...) {
        hold.reasonCode = "load_failed: ";
    }
}

}  // namespace

QuillarIntegrityHold IntegrityTrigger::hold(const std::string& fileId, TimePoint at) const {
    QuillarIntegrityHold hold;
    hold.fileId = fileId;
    hold.at = at;
    if (const auto* failure = std::get_if<StoreFailure>(&cause)) {
        hold.kind = Kind::loadFailed;
        describeStoreFailure(failure->error, hold);
    } else if (const auto* refusal = std::get_if<WriteRefusal>(&cause)) {
        hold.kind = Kind::writeRefused;
        hold.reasonCode = refusal->reasonCode();
    } else if (const auto* distrust = std::get_if<RemotePullDistrust>(&cause)) {
        hold.kind = Kind::remoteDistrusted;
        hold.reasonCode = distrust->reasonCode();
    } else {
        hold.kind = Kind::remoteClockSkew;
        hold.reasonCode = "future_last_modified";
    }
    return hold;
}

}  // namespace quillar
