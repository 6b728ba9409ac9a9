#pragma once
// The two process-wide hooks the translation doorbell asks: whether away translation is switched on, and the key
// of the paired translation host. Until the application installs its own at start, the switch answers false and
// the provider answers no key. The doorbell asks for the key only when the switch answers true.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quillar {

class TranslationDoorbellHooks {
public:
    using AwaySwitch = std::function<bool()>;
    using CredentialsProvider = std::function<std::optional<std::vector<std::uint8_t>>()>;

    static bool awayTranslationSwitch();
    // Main thread: the provider reads the paired host's client.
    static std::optional<std::vector<std::uint8_t>> pairedHostCredentials();

    // Written once at start, before the doorbell can ring; null puts back the default.
    static void installAwayTranslationSwitch(AwaySwitch hook);
    static void installPairedHostCredentialsProvider(CredentialsProvider hook);
};

}  // namespace quillar
