// The upper libraries link as a twice-repeated group of static archives; objects first pulled in
// on the second pass cannot reach the interface archive again. Referencing these objects from the
// test itself pulls them in on the first pass. Never called.
#include "battle/EnemyController.h"
#include "ui/CameraShake.h"
#include "ui/DamageTextGenerator.h"
#include "ui/LevelProgressBar.h"
#include "ui/PopupView.h"
#include "ui/Timer.h"

namespace edgefall::testing {

void LinkAnchorsNeverCalled(Timer& t, LevelProgressBar& b, PopupView& v, DamageTextGenerator& g,
                            EnemyController& e) {
    e.enemies();
    t.Stop();
    b.Initialize(1, 0);
    v.PopupView::Show(false);
    g.ShowDamage(BigInteger(0), DamageText::Type{}, false);
    MainCameraController::Instance();
}

} // namespace edgefall::testing
