#pragma once
// Internal to the content parser: how a PDFContentObject carries qpdf's handle. Include only from .cpp files here.
#include "Platform/pdfcontent/PDFContentObject.h"

// qpdf 11 asks its users to say they no longer rely on its old pointer type.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDFObjectHandle.hh>

namespace quillar::platform {

struct PDFContentObject::Storage {
    QPDFObjectHandle handle;
};

inline PDFContentObject wrap(const QPDFObjectHandle& handle) { return PDFContentObject(PDFContentObject::Storage{handle}); }
inline const QPDFObjectHandle& handleOf(const PDFContentObject& object) { return object.storage().handle; }

}  // namespace quillar::platform
