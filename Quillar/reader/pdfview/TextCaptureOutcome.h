#pragma once
// What became of a text capture from the selection or of a highlight-pen stroke.
namespace quillar {

enum class TextCaptureOutcome { created, noSelection, failed, recognizing, removed, recolored, alreadyMarked };

}  // namespace quillar
