#include "Quillar/app/RemotePullAssessment.h"

namespace quillar {

std::optional<RemotePullDistrust> assessRemotePull(const std::set<std::string>& acknowledged,
                                                   const std::set<std::string>& pulled) {
    return RemotePullDistrust::assess(acknowledged, pulled);
}

}  // namespace quillar
