#pragma once
// The sync details sheet over the library model: the last catalogue sync and its result, what the device holds,
// the server's census counted on demand, and the two comparisons. The census belongs to one presentation of the
// sheet; only one count runs at a time. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Quillar/library/catalog/records/LibraryCensusSource.h"
#include "Quillar/library/panels/CensusCheck.h"
#include "Quillar/library/panels/DeviceCounts.h"

namespace quillar {

class LibraryModel;
class SerialQueue;

class LibrarySyncDetailsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The presenter makes the sheet's model with its library and census source.")
    Q_PROPERTY(QString lastSyncText READ lastSyncText NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(bool resultIsError READ resultIsError NOTIFY changed)
    Q_PROPERTY(QString libraryVersionText READ libraryVersionText NOTIFY changed)
    // Rows as {labelKey, value}.
    Q_PROPERTY(QVariantList deviceRows READ deviceRows NOTIFY changed)
    Q_PROPERTY(QVariantList serverRows READ serverRows NOTIFY changed)
    Q_PROPERTY(bool hasSource READ hasSource CONSTANT)
    Q_PROPERTY(bool showsServerSection READ showsServerSection NOTIFY changed)
    Q_PROPERTY(bool isCounting READ isCounting NOTIFY changed)
    Q_PROPERTY(QString censusError READ censusErrorText NOTIFY changed)
    // Each as {kind: "unknown" | "match" | "off", text, symbol}.
    Q_PROPERTY(QVariantMap papersCheck READ papersCheck NOTIFY changed)
    Q_PROPERTY(QVariantMap collectionsCheck READ collectionsCheck NOTIFY changed)
    Q_PROPERTY(bool showsOffHint READ showsOffHint NOTIFY changed)
    Q_PROPERTY(bool showsTrashedCollectionsNote READ showsTrashedCollectionsNote NOTIFY changed)

public:
    struct Dependencies {
        std::function<std::set<std::string>()> storedFileIds;  // the active account's file store when none
        std::string locale;                                    // the device's regional format when empty
        // Runs the census away from the main thread; a worker queue when none.
        std::function<void(std::function<void()>)> runInBackground;
    };

    // `source` is none while signed out or for a synthetic library: no census is counted then.
    LibrarySyncDetailsModel(LibraryModel& model, std::shared_ptr<LibraryCensusSource> source,
                            Dependencies dependencies = {}, QObject* parent = nullptr);
    ~LibrarySyncDetailsModel() override;

    // Counted afresh on each call, with one listing of the stored files.
    DeviceCounts deviceCounts() const;
    const std::optional<LibraryCensus>& census() const { return census_; }
    CensusChecks checks() const { return checkCounts(census_, deviceCounts()); }

    QString lastSyncText() const;
    QString resultText() const;
    bool resultIsError() const;
    QString libraryVersionText() const;
    QVariantList deviceRows() const;
    QVariantList serverRows() const;
    bool hasSource() const { return source_ != nullptr; }
    bool showsServerSection() const { return hasSource() && census_.has_value(); }
    bool isCounting() const { return isCounting_; }
    const std::optional<std::string>& censusError() const { return censusError_; }
    QString censusErrorText() const { return QString::fromStdString(censusError_.value_or("")); }
    QVariantMap papersCheck() const;
    QVariantMap collectionsCheck() const;
    bool showsOffHint() const;
    bool showsTrashedCollectionsNote() const;

    // Counts the census unless there is no source, a count runs, or (without force) a census is already shown.
    // The previous census stays visible while the new one is counted.
    Q_INVOKABLE void loadCensus(bool force);

signals:
    void changed();

private:
    void finishCensus(std::optional<LibraryCensus> census);
    QString count(const std::optional<long long>& value) const;

    QPointer<LibraryModel> model_;
    std::shared_ptr<LibraryCensusSource> source_;
    Dependencies dependencies_;
    std::shared_ptr<SerialQueue> worker_;
    std::optional<LibraryCensus> census_;
    bool isCounting_ = false;
    std::optional<std::string> censusError_;
};

}  // namespace quillar
