#include "progression/ArmoryController.h"

namespace edgefall {

void ArmoryController::UpdateListView() {
    ++m_ListBuildCount;
}

} // namespace edgefall
