#pragma once
// Orders Sword rows by row index.
#include "data/Entities.h"

namespace edgefall {

struct ComparersSwordData {
    static int Compare(const E_Sword& x, const E_Sword& y) { return x.index() - y.index(); }
    int operator()(const E_Sword& x, const E_Sword& y) const { return Compare(x, y); }
};

} // namespace edgefall
