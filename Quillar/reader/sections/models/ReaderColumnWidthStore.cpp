#include "Quillar/reader/sections/models/ReaderColumnWidthStore.h"

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/reader/sections/ReaderColumnWidths.h"

namespace quillar {

namespace {

std::optional<double> valid(std::optional<double> width) {
    return width && ReaderColumnWidths::isValid(*width) ? width : std::nullopt;
}

QVariant asVariant(std::optional<double> width) { return width ? QVariant(*width) : QVariant(); }

}  // namespace

ReaderColumnWidthStore::ReaderColumnWidthStore(QObject* parent)
    : QObject(parent),
      sidebar_(valid(Preferences::readerSidebarWidth())),
      trailing_(valid(Preferences::readerTrailingColumnWidth())) {}

QVariant ReaderColumnWidthStore::sidebarValue() const { return asVariant(sidebar_); }
QVariant ReaderColumnWidthStore::trailingValue() const { return asVariant(trailing_); }

void ReaderColumnWidthStore::setSidebar(double width) {
    if (!ReaderColumnWidths::isValid(width) || sidebar_ == width) return;
    sidebar_ = width;
    emit sidebarChanged();
    Preferences::setReaderSidebarWidth(width);
}

void ReaderColumnWidthStore::setTrailing(double width) {
    if (!ReaderColumnWidths::isValid(width) || trailing_ == width) return;
    trailing_ = width;
    emit trailingChanged();
    Preferences::setReaderTrailingColumnWidth(width);
}

void ReaderColumnWidthStore::resetSidebar() {
    if (sidebar_) {
        sidebar_.reset();
        emit sidebarChanged();
    }
    Preferences::removeReaderSidebarWidth();
}

void ReaderColumnWidthStore::resetTrailing() {
    if (trailing_) {
        trailing_.reset();
        emit trailingChanged();
    }
    Preferences::removeReaderTrailingColumnWidth();
}

double ReaderColumnWidthStore::resolvedTrailingWidth(std::optional<double> stored, double readerWidth,
                                                     double otherColumns) {
    return ReaderColumnWidths::resolvedTrailingWidth(stored, readerWidth, otherColumns);
}

double ReaderColumnWidthStore::trailingWidth(const QVariant& stored, double readerWidth, double otherColumns) {
    bool ok = false;
    const double value = stored.isNull() ? 0 : stored.toDouble(&ok);
    return resolvedTrailingWidth(ok ? std::optional<double>(value) : std::nullopt, readerWidth, otherColumns);
}

}  // namespace quillar
