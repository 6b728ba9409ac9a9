#pragma once
// The application itself: the start-up steps that run before any window exists, in a fixed order; the URLs handed
// to the application (notes links and files); and the changes of its phase (in front, behind, minimised or hidden).
// Main thread only.
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/transfers/ApplicationState.h"

namespace quillar {

class TranslationHostClientAPI;

class QuillarApp {
public:
    static constexpr const char* indexMaintenanceTaskId = "com.quillar.zozudu.index-maintenance";
    static constexpr const char* notesLinkFeature = "notes_folder_link";
    static constexpr const char* awayTranslationKey = "quillar.readingTranslation.away";

    // What the start-up steps call; each a hook so that their order can be watched. Empty hooks are skipped.
    struct Services {
        std::function<void()> startObservability;
        std::function<void()> startPreferenceMirror;
        std::function<void()> installMemoryWarningObserver;
        std::function<void()> createTransferSession;
        std::function<void()> registerIndexMaintenance;  // filled by the program's entry
        std::function<void()> installAwayTranslationSwitch;
        std::function<void()> installPairedHostCredentialsProvider;

        // The application's own services.
        static Services standard();
    };
    struct StartupStep {
        std::string name;
        std::function<void()> run;
    };

    // The start-up steps in their order.
    static std::vector<StartupStep> startupSteps(const Services& services);
    static void runStartup(const Services& services);

    // The key of the paired translation host: its stored key text decoded as standard Base64; none with no paired
    // host, no stored key or text that is not Base64.
    static std::optional<std::vector<std::uint8_t>> pairedHostKey(const TranslationHostClientAPI& client);

    // A notes link goes to the notes-link inbox (replacing one still pending) and is counted as a feature use; a
    // file URL is queued as it is for the library; anything else is dropped without a message.
    static void handleOpenURL(const QUrl& url);
    // A launch argument as a URL: a URL with a scheme as it is, anything else a file path, made absolute against
    // the launching process's working folder (the owner of the window may run in another folder).
    static QUrl urlFromLaunchArgument(const QString& argument, const QString& workingFolder);

    // The phase of the application: minimised or hidden windows count as background.
    static ApplicationState phaseOf(bool applicationActive, bool windowShown);

    static QuillarApp& shared();

    // Work run on the changes of the phase, in the order added: "background" arms the index maintenance; "active"
    // starts the services their owners add (prefetcher, card maker, host controller) and retries a session
    // restore that could not be decided.
    void addActiveHook(std::string name, std::function<void()> hook);
    void addBackgroundHook(std::string name, std::function<void()> hook);
    // Runs the hooks of the new phase, but never for the first phase seen nor when the phase has not changed.
    void notePhase(ApplicationState phase);
    std::optional<ApplicationState> lastPhase() const { return phase_; }
    void resetForTesting();

private:
    struct NamedHook {
        std::string name;
        std::function<void()> run;
    };
    std::vector<NamedHook> activeHooks_;
    std::vector<NamedHook> backgroundHooks_;
    std::optional<ApplicationState> phase_;
};

}  // namespace quillar
