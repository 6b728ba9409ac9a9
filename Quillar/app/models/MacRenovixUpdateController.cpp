#include "Quillar/app/models/MacRenovixUpdateController.h"

#include <QPointer>

#include "BuildInfo.h"
#include "Platform/defaults/Defaults.h"
#include "Platform/desktop/SystemLog.h"
#include "Platform/net/URL.h"
#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

namespace {

bool isHTTPSURL(const std::string& text) {
    auto url = platform::URL::parse(text);
    return url && url->scheme() == "https" && url->host() && !url->host()->empty();
}

std::optional<std::filesystem::path> pluginBesideProgram() {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return std::nullopt;
    return program.parent_path() / "plugins" / "libQuillarRenovix.so";
}

}  // namespace

MacRenovixUpdateController::Configuration MacRenovixUpdateController::buildConfiguration() {
    return Configuration{pluginBesideProgram(), QUILLAR_UPDATE_FEED_URL, QUILLAR_UPDATE_PUBLIC_KEY,
                         &platform::Defaults::standard()};
}

MacRenovixUpdateController::MacRenovixUpdateController() : MacRenovixUpdateController(buildConfiguration()) {}

MacRenovixUpdateController::MacRenovixUpdateController(Configuration configuration, QObject* parent)
    : QObject(parent), configuration_(std::move(configuration)) {
    client_.context = this;
    client_.updater_event = &MacRenovixUpdateController::receiveEvent;
}

MacRenovixUpdateController::~MacRenovixUpdateController() {
    // The plug-in drops the client on cancel, so nothing reaches this object once it is gone.
    if (plugin_) plugin_->principal->cancel_update(plugin_->updater);
}

void MacRenovixUpdateController::log(const std::string& message) {
    platform::SystemLog::write("[renovix-update] " + message);
}

bool MacRenovixUpdateController::isAvailable() {
    if (!isAvailable_) {
        std::error_code error;
        const bool hasPlugin = configuration_.pluginFile && std::filesystem::exists(*configuration_.pluginFile, error);
        isAvailable_ = hasPlugin && isHTTPSURL(configuration_.feedURL) &&
                       platform::parseEd25519PublicKey(configuration_.publicKey).has_value();
    }
    return *isAvailable_;
}

void MacRenovixUpdateController::setPhase(Phase phase) {
    if (phase == phase_) return;
    phase_ = std::move(phase);
    emit phaseChanged();
}

RenovixPlugin MacRenovixUpdateController::loadPlugin() {
    if (plugin_) return *plugin_;
    if (!configuration_.pluginFile) throw PluginUnavailable(PluginUnavailable::notInPlugIns);
    auto key = platform::parseEd25519PublicKey(configuration_.publicKey);
    if (!key) throw PluginUnavailable(PluginUnavailable::didNotLoad);
    plugin_ = RenovixPluginLoader::load(*configuration_.pluginFile, *key);
    return *plugin_;
}

void MacRenovixUpdateController::startUpdater() {
    if (!isAvailable()) return;
    if (phase_.kind != Phase::Kind::idle && phase_.kind != Phase::Kind::failed) return;
    setPhase(Phase::checking());
    RenovixPlugin plugin;
    try {
        plugin = loadPlugin();
    } catch (const PluginUnavailable& error) {
        log("plugin load failed: " + error.detail());
        setPhase(Phase::failed(std::nullopt));
        return;
    }
    plugin.principal->start_update_with_client(plugin.updater, &client_);
}

void MacRenovixUpdateController::autoStartIfRequested() {
    auto* defaults = configuration_.defaults;
    if (!defaults || !defaults->boolForKey(autoStartKey)) return;
    auto feedOverride = defaults->stringForKey(feedOverrideKey);
    if (!feedOverride) return;
    // Anything that can write the preferences could point the updater elsewhere: only an encrypted feed starts.
    if (!isHTTPSURL(*feedOverride)) {
        log("auto start refused (feed override not https)");
        return;
    }
    log("auto start (feed override: " + *feedOverride + ")");
    startUpdater();
}

void MacRenovixUpdateController::cancel() {
    if (phase_.kind != Phase::Kind::checking && phase_.kind != Phase::Kind::downloading) return;
    if (plugin_) plugin_->principal->cancel_update(plugin_->updater);
    setPhase(Phase::idle());
}

void MacRenovixUpdateController::clearFailure() {
    if (phase_.kind == Phase::Kind::failed) setPhase(Phase::idle());
}

void MacRenovixUpdateController::receiveEvent(void* context, std::int64_t event, double fraction, const char* text) {
    auto* controller = static_cast<MacRenovixUpdateController*>(context);
    controller->updaterWithEvent(event, fraction, text ? std::optional<std::string>(text) : std::nullopt);
}

void MacRenovixUpdateController::updaterWithEvent(std::int64_t code, double fraction, std::optional<std::string> text) {
    auto& queue = MainQueue::shared();
    if (queue.isCurrent()) {
        handleEvent(code, fraction, text);
        return;
    }
    queue.post([self = QPointer<MacRenovixUpdateController>(this), code, fraction, text = std::move(text)] {
        if (self) self->handleEvent(code, fraction, text);
    });
}

void MacRenovixUpdateController::handleEvent(std::int64_t code, double fraction, const std::optional<std::string>& text) {
    auto event = MacRenovixUpdateFlow::event(code);
    if (!event) return;
    if (phase_.kind != Phase::Kind::idle) setPhase(MacRenovixUpdateFlow::phaseAfter(*event, fraction, text));
    log("event=" + std::to_string(code) + " fraction=" + MacRenovixUpdateFlow::describeFraction(fraction) +
        " phase=" + MacRenovixUpdateFlow::describe(phase_));
}

}  // namespace quillar
