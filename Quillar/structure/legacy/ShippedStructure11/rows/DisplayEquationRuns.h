#pragma once
// What becomes of a run of short, indented, word-poor lines that the version-11 equation pass collected down one
// column: whether the run is a display equation, how a run holding several numbered equations is split, and how
// the lines of an accepted equation (with its number and the small pieces beside it on its row) come under one
// cluster number. Cluster numbers count up from 1 over the whole document.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// The column a run was collected in.
struct EquationColumn {
    std::vector<std::size_t> sameRowCandidates;  // short formula-like lines that may join an equation on its row
    std::vector<std::size_t> tailCandidates;     // every line of the column
    double right = 0;                            // the column's right limit
    double width = 0;
};

// The run's lines in run order form a display equation: not a list of key=value settings, and either a line near
// the column's right limit ends in an equation number, or the text is dense in relations and formula signs with
// hardly a word, or half the characters are set in math fonts.
bool isDisplayEquationRun(const std::vector<Line>& runLines, double right, double width);
// When the run is an equation, the counter advances and its lines, the same-row candidates on the row of its
// widest line, and the word-less inline tails beside it get the new cluster number.
void commitEquationRun(const std::vector<std::size_t>& run, std::vector<Line>& lines, std::int64_t& counter,
                       const EquationColumn& column);
// Commits the run, split among its numbered lines when it has two or more (each line goes to the number nearest
// it, the earlier on a tie), then empties it and sets lastBottom to +infinity.
void flushEquationRun(std::vector<std::size_t>& run, double& lastBottom, std::vector<Line>& lines,
                      std::int64_t& counter, const EquationColumn& column);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
