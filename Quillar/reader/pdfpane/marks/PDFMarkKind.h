#pragma once
// What one of the app's marks stands for, so that a look can style each kind: a highlight of a text line, a
// highlight of an area (drawn whole, never trimmed as a line), an underline bar, an area annotation (a framed box).

namespace quillar {

enum class PDFMarkKind { highlight, areaHighlight, underline, area };

}  // namespace quillar
