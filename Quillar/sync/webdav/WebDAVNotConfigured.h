#pragma once
// WebDAV is selected (or a check was asked for) but no usable account can be made from the settings.
#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class WebDAVNotConfigured : public Error {
public:
    WebDAVNotConfigured();
    bool operator==(const WebDAVNotConfigured&) const { return true; }
};

}  // namespace quillar
