#include "Quillar/structure/figures/TableGrid.h"

namespace quillar {

const TableGrid& TableGrid::empty() {
    static const TableGrid grid{{}, 0, Confidence::low, {"no text layer"}};
    return grid;
}

}  // namespace quillar
