#pragma once
// The armory screen: the list of weapon slots.
#include "ui/ListScreenView.h"

namespace edgefall {

class ArmoryView final : public ListScreenView {};

} // namespace edgefall
