#include "Quillar/help/models/OnboardingStore.h"

#include "Platform/defaults/Defaults.h"

namespace quillar {

OnboardingStore::OnboardingStore() { reload(); }

void OnboardingStore::reload() {
    auto& defaults = platform::Defaults::standard();
    const bool completed = defaults.boolForKey(completedKey);
    const bool accepted = defaults.stringForKey(acceptedTermsVersionKey) == std::string(currentTermsVersion);
    if (completed == completed_ && accepted == termsAccepted_) return;
    completed_ = completed;
    termsAccepted_ = accepted;
    emit changed();
}

void OnboardingStore::complete() {
    platform::Defaults::standard().setBool(completedKey, true);
    reload();
}

void OnboardingStore::acceptTerms() {
    platform::Defaults::standard().setString(acceptedTermsVersionKey, currentTermsVersion);
    reload();
}

}  // namespace quillar
