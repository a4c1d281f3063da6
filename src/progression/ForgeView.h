#pragma once
// The forge screen: the list of upgrade rows.
#include "ui/ListScreenView.h"

namespace edgefall {

class ForgeView final : public ListScreenView {};

} // namespace edgefall
