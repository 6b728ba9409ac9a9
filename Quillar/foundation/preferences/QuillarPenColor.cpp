#include "Quillar/foundation/preferences/QuillarPenColor.h"

namespace quillar {

RGBAColor uiColor(QuillarPenColor color) {
    switch (color) {
        case QuillarPenColor::black: return {0.13, 0.13, 0.15, 1};
        case QuillarPenColor::red: return {0.85, 0.16, 0.16, 1};
        case QuillarPenColor::blue: return {0.10, 0.40, 0.85, 1};
        case QuillarPenColor::green: return {0.11, 0.55, 0.28, 1};
        case QuillarPenColor::orange: return {0.90, 0.49, 0.05, 1};
    }
    return {0, 0, 0, 1};
}

}  // namespace quillar
