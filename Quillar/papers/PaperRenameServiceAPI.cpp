#include "Quillar/papers/PaperRenameServiceAPI.h"

#include <mutex>

namespace quillar {

namespace {

std::mutex& serviceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<PaperRenameServiceAPI>& installed() {
    static std::shared_ptr<PaperRenameServiceAPI> service;
    return service;
}

}  // namespace

std::shared_ptr<PaperRenameServiceAPI> PaperRenameServiceAPI::shared() {
    std::lock_guard lock(serviceMutex());
    return installed();
}

void PaperRenameServiceAPI::install(std::shared_ptr<PaperRenameServiceAPI> service) {
    std::lock_guard lock(serviceMutex());
    installed() = std::move(service);
}

}  // namespace quillar
