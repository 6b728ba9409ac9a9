#pragma once
// The application's side of the updater plug-in: whether in-place updating is offered, loading the plug-in (only
// after its signature checks out), starting and cancelling an update, and the phase the plug-in's events lead to.
// Every step is logged to the system log as "[renovix-update] …".
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Quillar/app/MacRenovixUpdateFlow.h"
#include "Quillar/app/RenovixPluginLoader.h"
#include "Quillar/app/RenovixPluginUnavailable.h"
#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

namespace platform {
class Defaults;
}

class MacRenovixUpdateController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(bool hasFraction READ hasFraction NOTIFY phaseChanged)
    Q_PROPERTY(double fraction READ fractionValue NOTIFY phaseChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable CONSTANT)

public:
    using PluginUnavailable = RenovixPluginUnavailable;
    using Phase = MacRenovixUpdateFlow::Phase;

    static constexpr const char* autoStartKey = "QuillarUpdateAutoStart";
    static constexpr const char* feedOverrideKey = "QuillarUpdateFeedOverride";

    struct Configuration {
        // The plug-in module; none when the application has no plug-in folder.
        std::optional<std::filesystem::path> pluginFile;
        std::string feedURL;
        // Ed25519, base64 or hexadecimal.
        std::string publicKey;
        platform::Defaults* defaults = nullptr;
    };

    // The build's values: plugins/libQuillarRenovix.so beside the running program, the feed and key of the build,
    // the standard defaults.
    static Configuration buildConfiguration();
    explicit MacRenovixUpdateController(Configuration configuration, QObject* parent = nullptr);
    ~MacRenovixUpdateController() override;

    static MacRenovixUpdateController& shared() { return sharedInstance<MacRenovixUpdateController>(); }
    static MacRenovixUpdateController* create(QQmlEngine*, QJSEngine*) {
        return qmlSharedInstance<MacRenovixUpdateController>();
    }

    const Phase& phase() const { return phase_; }
    // A plug-in file, an https feed and a valid public key; decided once.
    bool isAvailable();
    std::optional<std::filesystem::path> pluginBundleURL() const { return configuration_.pluginFile; }

    Q_INVOKABLE void startUpdater();
    Q_INVOKABLE void autoStartIfRequested();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void clearFailure();
    // Throws PluginUnavailable.
    RenovixPlugin loadPlugin();
    bool isPluginLoaded() const { return plugin_.has_value(); }

    // An event from the plug-in. Off the main thread it is posted to the main queue and handled there.
    void updaterWithEvent(std::int64_t code, double fraction, std::optional<std::string> text);

    QString phaseName() const { return QString::fromUtf8(MacRenovixUpdateFlow::name(phase_.kind)); }
    bool hasFraction() const { return phase_.fraction.has_value(); }
    double fractionValue() const { return phase_.fraction.value_or(0); }
    QString failureMessage() const { return QString::fromStdString(phase_.message.value_or("")); }

    // Sets the phase as a plug-in would have led to it (screenshots and view tests).
    void setPhaseForTesting(Phase phase) { setPhase(std::move(phase)); }

signals:
    void phaseChanged();

private:
    friend MacRenovixUpdateController& sharedInstance<MacRenovixUpdateController>();
    MacRenovixUpdateController();
    void setPhase(Phase phase);
    void handleEvent(std::int64_t code, double fraction, const std::optional<std::string>& text);
    static void log(const std::string& message);
    static void receiveEvent(void* context, std::int64_t event, double fraction, const char* text);

    Configuration configuration_;
    Phase phase_;
    std::optional<RenovixPlugin> plugin_;
    std::optional<bool> isAvailable_;
    QuillarRenovixClientProtocol client_{};
};

}  // namespace quillar
