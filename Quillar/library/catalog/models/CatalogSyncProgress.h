#pragma once
// What the catalogue sync is doing, observed only by the views that show it, so that its many changes a second
// are no change of the library model.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <string>

namespace quillar {

class CatalogSyncProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY stateChanged)
    Q_PROPERTY(int completed READ completed NOTIFY stateChanged)
    Q_PROPERTY(int total READ total NOTIFY stateChanged)
    Q_PROPERTY(bool isActive READ hasPhase NOTIFY stateChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY stateChanged)
    // The placeholder's title: the phase, or the "starting" text before the first phase.
    Q_PROPERTY(QString placeholderTitle READ placeholderTitle NOTIFY stateChanged)
    // "completed of total" from the catalogue format; empty without a total.
    Q_PROPERTY(QString fractionText READ fractionText NOTIFY stateChanged)
    // The bar's value: the smaller of completed and total, out of total (0 without a total).
    Q_PROPERTY(double barValue READ barValue NOTIFY stateChanged)

public:
    struct State {
        std::string phase;   // in the interface language; empty while no sync runs
        std::string detail;  // may be empty
        int completed = 0;
        int total = 0;       // 0 when the sync has no count of its work
        bool operator==(const State&) const = default;
    };

    explicit CatalogSyncProgress(QObject* parent = nullptr);

    const State& state() const { return state_; }
    // Stores the state only when it differs in any field.
    void update(State state);

    bool hasPhase() const { return !state_.phase.empty(); }
    // The phase, then " · " and the detail when there is one; nothing is trimmed.
    std::string displayText() const;

    QString phase() const { return QString::fromStdString(state_.phase); }
    QString detail() const { return QString::fromStdString(state_.detail); }
    int completed() const { return state_.completed; }
    int total() const { return state_.total; }
    QString summary() const { return QString::fromStdString(displayText()); }
    QString placeholderTitle() const;
    QString fractionText() const;
    double barValue() const;

signals:
    void stateChanged();

private:
    State state_;
};

}  // namespace quillar
