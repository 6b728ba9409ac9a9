#pragma once
// The confirmation of a PDF just added to the Zozudu library: the user checks the title, authors and year of the
// item made for it and registers it, discards it, or, when the catalogue already seems to hold the paper, opens
// that document instead. The sheet stores nothing itself; the presenter's callbacks do the work and one runs at a
// time (the sheet is busy meanwhile). After a registration, a discard or an open the sheet asks to be closed.
// Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "Quillar/papers/LibraryCatalogDuplicateFinder.h"
#include "Quillar/zozudu/CreatedZozuduItem.h"

namespace quillar {

class AddPDFConfirmSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library screen makes the confirmation of an added PDF.")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textsChanged)
    Q_PROPERTY(QString authorsText READ authorsText WRITE setAuthorsText NOTIFY textsChanged)
    Q_PROPERTY(QString yearText READ yearText WRITE setYearText NOTIFY textsChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(QString localError READ localError NOTIFY localErrorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY localErrorChanged)
    Q_PROPERTY(bool canRegister READ canRegister NOTIFY canRegisterChanged)
    Q_PROPERTY(bool hasDuplicate READ hasDuplicate CONSTANT)
    Q_PROPERTY(QString duplicateWarning READ duplicateWarning CONSTANT)
    Q_PROPERTY(bool showsOpenExisting READ showsOpenExisting CONSTANT)
    // Maps {label, value}: "DOI" then "arXiv", each only when the item has it.
    Q_PROPERTY(QVariantList identifierRows READ identifierRows CONSTANT)

public:
    using Match = LibraryCatalogDuplicateFinder::Match;
    struct Callbacks {
        // Keeps the item with the edited metadata; its error is shown and the sheet stays open.
        std::function<QCoro::Task<>(std::string title, std::vector<std::string> authors,
                                    std::optional<std::int64_t> year)>
            onConfirm;
        // Discards the item just made.
        std::function<QCoro::Task<>()> onCancel;
        // Opens the catalogue's document; without it the sheet offers no such button.
        std::function<QCoro::Task<>(RemoteDocument)> onOpenExisting;
    };

    // The texts start from the item: its title, its authors one a line, its year in decimal (empty when none).
    AddPDFConfirmSheetModel(CreatedZozuduItem created, std::optional<Match> duplicate, Callbacks callbacks,
                            QObject* parent = nullptr);

    const CreatedZozuduItem& created() const { return created_; }
    const std::optional<Match>& duplicate() const { return duplicate_; }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString authorsText() const { return authorsText_; }
    void setAuthorsText(const QString& text);
    QString yearText() const { return yearText_; }
    void setYearText(const QString& text);
    bool isBusy() const { return isBusy_; }
    QString localError() const { return QString::fromStdString(localError_.value_or("")); }
    bool hasError() const { return localError_.has_value(); }
    // Not busy and a title that is not blank.
    bool canRegister() const;
    bool hasDuplicate() const { return duplicate_.has_value(); }
    // "library.add.duplicate_title" with the existing title, or "library.add.duplicate_id" with "DOI"/"arXiv" and
    // the existing title; empty without a duplicate.
    QString duplicateWarning() const;
    bool showsOpenExisting() const { return duplicate_.has_value() && bool(callbacks_.onOpenExisting); }
    QVariantList identifierRows() const;

    // Each does nothing while busy (and registering nothing with a blank title).
    Q_INVOKABLE void registerItem();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void openExisting();
    // The error alert's OK, or the alert closing in any way.
    Q_INVOKABLE void clearError();

signals:
    void textsChanged();
    void isBusyChanged();
    void localErrorChanged();
    void canRegisterChanged();
    // The sheet's work is done: the presenter closes it.
    void closeRequested();

private:
    static QCoro::Task<> runRegister(QPointer<AddPDFConfirmSheetModel> sheet);
    static QCoro::Task<> runDiscard(QPointer<AddPDFConfirmSheetModel> sheet);
    static QCoro::Task<> runOpenExisting(QPointer<AddPDFConfirmSheetModel> sheet);
    void setBusy(bool busy);
    void setLocalError(std::optional<std::string> error);
    void setText(QString& field, const QString& value);
    void finishAndClose();

    CreatedZozuduItem created_;
    std::optional<Match> duplicate_;
    Callbacks callbacks_;
    QString title_;
    QString authorsText_;
    QString yearText_;
    bool isBusy_ = false;
    std::optional<std::string> localError_;
};

}  // namespace quillar
