// Loaded into the real quillar binary as a Qt generic plugin (QT_QPA_GENERIC_PLUGINS=quillarjourney:<journey>):
// once the event loop runs it walks the named journey through the application's window.
#include <QGenericPlugin>

#include "tests/journeys/JourneyDriver.h"
#include "tests/journeys/Journeys.h"

namespace quillar::journeys {

class JourneyAgentPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "quillarjourney.json")

public:
    QObject* create(const QString& key, const QString& specification) override {
        if (key.compare(QLatin1String("quillarjourney"), Qt::CaseInsensitive) != 0) return nullptr;
        return JourneyDriver::start(specification, [](JourneyDriver& driver, const QString& name) {
            return runJourney(driver, name);
        });
    }
};

}  // namespace quillar::journeys

#include "JourneyAgentPlugin.moc"
