#pragma once
// The error a cancelled operation ends with.
#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class CancellationError : public Error {
public:
    CancellationError();
};

}  // namespace quillar
