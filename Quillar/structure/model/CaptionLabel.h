#pragma once
// The kind of a caption in the document model: what a label word such as "Figure", "Tab." or "图" names.

namespace quillar {

enum class CaptionLabel { figure, table, algorithm, scheme };

constexpr bool isTableOrAlgorithm(CaptionLabel label) {
    return label == CaptionLabel::table || label == CaptionLabel::algorithm;
}

}  // namespace quillar
