#include "progression/ArmoryController.h"

#include "data/ArmoryData.h"

namespace edgefall {

void ArmoryController::Awake() {}
void ArmoryController::Start() {}
void ArmoryController::OnDestroy() {}
void ArmoryController::ShowArmoryView(bool) {}
void ArmoryController::UpdateListView() {
    ++m_ListBuildCount;
}
void ArmoryController::UpdateArmoryNotiDot() {}
void ArmoryController::LevelUpWeapon(int, const BigInteger&, std::function<void()>) {}
void ArmoryController::UpgradeWeaponAtSlot(int, const BigInteger&) {}
void ArmoryController::UnlockWeaponAtSlot(int, const BigInteger&) {}
void ArmoryController::AssignRandomBonus(ArmoryData&) {}
void ArmoryController::UpdateWeaponProperties(int) {}
ListViewIconButtonsArmoryItemDescription* ArmoryController::RowAt(int) const {
    return nullptr;
}
void ArmoryController::OnEvent(std::string_view, const EventParam&) {}

} // namespace edgefall
