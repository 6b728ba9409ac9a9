#include "Quillar/translation/TranslationDoorbellHooks.h"

#include <mutex>

namespace quillar {

namespace {

std::mutex hooksMutex;
TranslationDoorbellHooks::AwaySwitch awaySwitch;
TranslationDoorbellHooks::CredentialsProvider credentialsProvider;

}  // namespace

bool TranslationDoorbellHooks::awayTranslationSwitch() {
    AwaySwitch hook;
    {
        std::lock_guard lock(hooksMutex);
        hook = awaySwitch;
    }
    return hook ? hook() : false;
}

std::optional<std::vector<std::uint8_t>> TranslationDoorbellHooks::pairedHostCredentials() {
    CredentialsProvider hook;
    {
        std::lock_guard lock(hooksMutex);
        hook = credentialsProvider;
    }
    return hook ? hook() : std::nullopt;
}

void TranslationDoorbellHooks::installAwayTranslationSwitch(AwaySwitch hook) {
    std::lock_guard lock(hooksMutex);
    awaySwitch = std::move(hook);
}

void TranslationDoorbellHooks::installPairedHostCredentialsProvider(CredentialsProvider hook) {
    std::lock_guard lock(hooksMutex);
    credentialsProvider = std::move(hook);
}

}  // namespace quillar
