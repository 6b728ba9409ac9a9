#pragma once
// The patterns by which the reference, heading and appendix passes recognise reference entries, their numbering and
// appendix headings. Each is compiled once on first use, on any thread, and read-only afterwards. Callers search the
// whole text with the first match, after folding the decimal digits of other scripts to ASCII. Five of them accept
// the ideographic space beside \s, so full-width spacing in Japanese and Chinese text counts as space.
#include "Quillar/foundation/text/Regex.h"

namespace quillar::DocumentStructureEstimator {

// A year from 1900 to 2039 with an optional letter ("2019a"), not inside a longer number, date or range; or a
// Japanese era year ("令和3年", "平成 元 年").
const Regex& yearPattern();
// Citation furniture: et al, p./pp./vol./no. with a number, arXiv, doi, a web address, ISBN, PMID, a page range,
// CJK volume, number and page marks.
const Regex& referenceCuePattern();
// Author name forms: "J. K.", "Surname, J.", "Surname ABC,", "J. Surname".
const Regex& authorInitialsPattern();
// The label of a numbered reference entry; the group that matched (1 "[n]", 2 "n.", 3 "(n)", 4 "n)") is the label
// style and holds the number.
const Regex& referenceNumberPattern();
// A line of bracketed Latin words only ("[Online]", "[PDF] [Code]").
const Regex& bracketLabelsPattern();
// Appendix and supplement headings, optionally numbered, and their Japanese and Chinese forms; case-insensitive.
const Regex& appendixHeadingPattern();
// A letter-numbered heading: "A Proofs", "B.2 Additional Results", "C.1.3. Setup".
const Regex& letterHeadingPattern();

}  // namespace quillar::DocumentStructureEstimator
