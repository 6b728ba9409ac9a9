#include "Quillar/library/transfers/models/PDFTransferProgress.h"

#include <algorithm>
#include <cmath>

namespace quillar {

PDFTransferProgress::PDFTransferProgress(QObject* parent) : QObject(parent) {}

double PDFTransferProgress::quantized(double value) {
    // NaN (0/0 of a transfer of unknown length) would never equal itself and be announced on every call.
    if (!(value > 0)) return 0;
    // The small allowance keeps 0.29 at 0.29: 0.29 × 100 is 28.999… in binary.
    return std::floor(std::min(value, 1.0) * 100 + 1e-9) / 100;
}

void PDFTransferProgress::setDownloadFraction(double value) {
    const double fraction = quantized(value);
    if (fraction == downloadFraction_) return;
    downloadFraction_ = fraction;
    emit downloadFractionChanged();
}

void PDFTransferProgress::setUploadFraction(double value) {
    const double fraction = quantized(value);
    if (fraction == uploadFraction_) return;
    uploadFraction_ = fraction;
    emit uploadFractionChanged();
}

}  // namespace quillar
