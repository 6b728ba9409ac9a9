#include "Quillar/translation/TranslationHostClientAPI.h"

#include <mutex>

namespace quillar {

namespace {

std::mutex clientMutex;
std::shared_ptr<TranslationHostClientAPI> installedClient;

}  // namespace

std::shared_ptr<TranslationHostClientAPI> TranslationHostClientAPI::shared() {
    std::lock_guard lock(clientMutex);
    if (!installedClient) installedClient = std::make_shared<UnpairedTranslationHostClient>();
    return installedClient;
}

void TranslationHostClientAPI::install(std::shared_ptr<TranslationHostClientAPI> client) {
    std::lock_guard lock(clientMutex);
    installedClient = std::move(client);
}

}  // namespace quillar
