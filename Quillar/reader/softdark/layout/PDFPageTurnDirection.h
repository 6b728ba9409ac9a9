#pragma once
// Which way a page turn goes: forward to the next spread, backward to the previous one.

namespace quillar {

enum class PDFPageTurnDirection { forward, backward };

}  // namespace quillar
