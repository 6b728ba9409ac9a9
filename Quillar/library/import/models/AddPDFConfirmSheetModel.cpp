#include "Quillar/library/import/models/AddPDFConfirmSheetModel.h"

#include <QVariantMap>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/AddPDFConfirmFields.h"

namespace quillar {

namespace {

QString joinedLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const auto& line : lines) list.push_back(QString::fromStdString(line));
    return list.join(QLatin1Char('\n'));
}

std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return L10nCatalog::localizedText("common.error");
    }
}

}  // namespace

AddPDFConfirmSheetModel::AddPDFConfirmSheetModel(CreatedZozuduItem created, std::optional<Match> duplicate,
                                                 Callbacks callbacks, QObject* parent)
    : QObject(parent),
      created_(std::move(created)),
      duplicate_(std::move(duplicate)),
      callbacks_(std::move(callbacks)),
      title_(QString::fromStdString(created_.title)),
      authorsText_(joinedLines(created_.authors)),
      yearText_(created_.year ? QString::number(*created_.year) : QString()) {}

void AddPDFConfirmSheetModel::setText(QString& field, const QString& value) {
    if (field == value) return;
    const bool couldRegister = canRegister();
    field = value;
    emit textsChanged();
    if (canRegister() != couldRegister) emit canRegisterChanged();
}

void AddPDFConfirmSheetModel::setTitle(const QString& title) { setText(title_, title); }
void AddPDFConfirmSheetModel::setAuthorsText(const QString& text) { setText(authorsText_, text); }
void AddPDFConfirmSheetModel::setYearText(const QString& text) { setText(yearText_, text); }

bool AddPDFConfirmSheetModel::canRegister() const {
    return !isBusy_ && !AddPDFConfirmFields::titleFromText(title_.toStdString()).empty();
}

QString AddPDFConfirmSheetModel::duplicateWarning() const {
    if (!duplicate_) return {};
    const std::string& existing = duplicate_->document.title;
    if (duplicate_->matchCase == Match::Case::titleNear)
        return QString::fromStdString(L10nCatalog::formattedText("library.add.duplicate_title", {existing}));
    const std::string label = duplicate_->kind == Match::Kind::doi ? "DOI" : "arXiv";
    return QString::fromStdString(L10nCatalog::formattedText("library.add.duplicate_id", {label, existing}));
}

QVariantList AddPDFConfirmSheetModel::identifierRows() const {
    QVariantList rows;
    if (created_.doi)
        rows.push_back(QVariantMap{{"label", QStringLiteral("DOI")}, {"value", QString::fromStdString(*created_.doi)}});
    if (created_.arxiv)
        rows.push_back(
            QVariantMap{{"label", QStringLiteral("arXiv")}, {"value", QString::fromStdString(*created_.arxiv)}});
    return rows;
}

void AddPDFConfirmSheetModel::setBusy(bool busy) {
    if (isBusy_ == busy) return;
    isBusy_ = busy;
    emit isBusyChanged();
    emit canRegisterChanged();
}

void AddPDFConfirmSheetModel::setLocalError(std::optional<std::string> error) {
    if (localError_ == error) return;
    localError_ = std::move(error);
    emit localErrorChanged();
}

void AddPDFConfirmSheetModel::clearError() { setLocalError(std::nullopt); }

void AddPDFConfirmSheetModel::finishAndClose() {
    setBusy(false);
    emit closeRequested();
}

void AddPDFConfirmSheetModel::registerItem() {
    if (!canRegister() || !callbacks_.onConfirm) return;
    runRegister(this);
}

void AddPDFConfirmSheetModel::discard() {
    if (isBusy_) return;
    runDiscard(this);
}

void AddPDFConfirmSheetModel::openExisting() {
    if (isBusy_ || !showsOpenExisting()) return;
    runOpenExisting(this);
}

// The coroutines hold the sheet by a guarded pointer: a sheet gone while a callback runs is left alone. Each
// callback is copied into the coroutine before it is called: a callback that is itself a coroutine reads its
// captures from its closure, which must outlive the sheet that stored it.
QCoro::Task<> AddPDFConfirmSheetModel::runRegister(QPointer<AddPDFConfirmSheetModel> sheet) {
    sheet->setBusy(true);
    sheet->setLocalError(std::nullopt);
    auto authors = AddPDFConfirmFields::authorsFromText(sheet->authorsText_.toStdString());
    auto year = AddPDFConfirmFields::yearFromText(sheet->yearText_.toStdString());
    auto title = AddPDFConfirmFields::titleFromText(sheet->title_.toStdString());
    std::exception_ptr failure;
    try {
        const auto onConfirm = sheet->callbacks_.onConfirm;
        auto confirm = onConfirm(std::move(title), std::move(authors), year);
        co_await confirm;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!sheet) co_return;
    if (!failure) {
        sheet->finishAndClose();
        co_return;
    }
    sheet->setLocalError(describe(failure));
    sheet->setBusy(false);
}

QCoro::Task<> AddPDFConfirmSheetModel::runDiscard(QPointer<AddPDFConfirmSheetModel> sheet) {
    sheet->setBusy(true);
    // A failed discard is not the sheet's to report: it closes all the same.
    const auto onCancel = sheet->callbacks_.onCancel;
    try {
        if (onCancel) {
            auto cancel = onCancel();
            co_await cancel;
        }
    } catch (...) {
    }
    if (sheet) sheet->finishAndClose();
}

QCoro::Task<> AddPDFConfirmSheetModel::runOpenExisting(QPointer<AddPDFConfirmSheetModel> sheet) {
    sheet->setBusy(true);
    // The item just made goes first, then the catalogue's document opens.
    const RemoteDocument existing = sheet->duplicate_->document;
    const auto openExisting = sheet->callbacks_.onOpenExisting;
    const auto onCancel = sheet->callbacks_.onCancel;
    try {
        if (onCancel) {
            auto cancel = onCancel();
            co_await cancel;
        }
    } catch (...) {
    }
    try {
        auto open = openExisting(existing);
        co_await open;
    } catch (...) {
    }
    if (sheet) sheet->finishAndClose();
}

}  // namespace quillar
