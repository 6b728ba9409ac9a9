#pragma once
// Consecutive display-equation lines of a column, gathered by the classification driver, become a numbered equation
// cluster when they really hold displayed mathematics. A cluster with several equation numbers is split into one
// cluster per number; nearby side lines and word-less inline tails join the cluster they belong to.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Quillar/structure/estimator/rows/DisplayEquations.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The cluster the driver is gathering: its member lines in order, the lowest bottom and the lowest ink among them.
struct OpenEquationCluster {
    std::vector<std::size_t> members;
    double clusterBottom = std::numeric_limits<double>::infinity();
    double clusterLowest = std::numeric_limits<double>::infinity();
};

// The lines beside a cluster that may join it: side and label lines of the column, and the column's lines as tail
// candidates.
struct EquationClusterNeighbours {
    std::vector<std::size_t> sideLines;
    std::vector<std::size_t> labelLines;
    std::vector<std::size_t> tailCandidates;
};

// The lowest point of the line's ink: its bottom (no lower than a font size under its baseline) or a dropped glyph's
// descent.
double lowestInk(const Line& line);

// Whether the lines hold displayed mathematics: not a settings list; a line numbered at the column's right accepts
// at once when there is mathematics (or when it is nothing but the label); otherwise at least six characters with
// enough math symbols, a relation and no words, or mostly math fonts.
bool isEquationCluster(const std::vector<std::size_t>& members, const std::vector<Line>& lines,
                       const EquationColumn& column);

// Commits the members as one cluster, with the next number of `counter`, when isEquationCluster accepts them.
void commitWholeCluster(const std::vector<std::size_t>& members, std::vector<Line>& lines, std::int64_t& counter,
                        const EquationClusterNeighbours& neighbours, const EquationColumn& column);

// Commits the open cluster, split at its equation numbers (each member goes to the nearest numbered line), and
// leaves it empty with both bounds at +∞.
void commitEquationCluster(OpenEquationCluster& cluster, std::vector<Line>& lines, std::int64_t& counter,
                           const EquationClusterNeighbours& neighbours, const EquationColumn& column);

}  // namespace quillar::DocumentStructureEstimator
