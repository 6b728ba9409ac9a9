#pragma once
// Whether a line carries on the group of lines in front of it while blocks are assembled: the basic continuation
// test between two lines, the stricter test after a full-width paragraph line, and the tests that tell a real
// caption from running text that opens with a label ("Figure 3 shows …") and from the start of the next caption.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// A caption label at the start of a line's text: its label word, its number and its caption key.
struct CaptionLineMatch {
    TextRange labelWord;
    TextRange number;
    std::string key;
};
// The first of the caption-line patterns that matches with a label word and a number.
std::optional<CaptionLineMatch> captionLineMatch(std::u16string_view text);

// Same page, no dot-leader line, compatible sizes, and a gap no larger than 2 × 0.9 of the larger size (1.2 × when
// the sizes differ), nor an overlap beyond 2.5 × (unless either line is an inline tail).
bool continuesLine(const Line& line, const Line* previous);
// The line continues the pending lines of a paragraph whose last line fills its column, below it in the same column
// and no further from it than the paragraph's usual line gap.
bool continuesFullLine(const Line& line, const std::vector<Line>& pending);

// The face of the first sized unit among four from the position; unknown outside the units.
FaceClass faceAt(const Line& line, std::int64_t position);
// Ignoring trailing white space and closing marks, the text ends with a sentence end, or nothing is left.
bool endsSentence(std::u16string_view text);
// The faces of the label mentions ("Figure", "Tab.") inside the lines' texts.
std::set<FaceClass> labelMentionFaces(const std::vector<Line>& lines);
// The last mention of the key's kind in the pending lines is the key's predecessor (Figure 3 before Figure 4),
// in the face the caption line opens with.
bool continuesMentionSequence(const Line& captionLine, std::string_view key, const std::vector<Line>& pending);

// A caption-role line is running text that goes on from the pending paragraph.
bool captionLineContinuesParagraph(const Line& captionLine, const std::vector<Line>& pendingParagraph);
// A caption-role line goes on from a pending "caption" that is really running text full of label mentions.
bool captionLineContinuesMentions(const Line& captionLine, const std::vector<Line>& pendingCaption);
// A caption-role line starts a caption of its own rather than continuing the pending one (last line `last`, first
// line `first`): side by side with it, after a finished italic caption, or with a colon after its label.
bool startsNewCaption(const Line& captionLine, const Line& last, const Line& first);
// The pending paragraph lines sit right under the caption line, as a caption's further lines.
bool captionSitsAbove(const std::vector<Line>& pendingParagraph, const Line& captionLine);

}  // namespace quillar::DocumentStructureEstimator
