#include "ui/DamageText.h"

#include "core/IntegerUtil.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/DamageTextPool.h"
#include "ui/MainCameraCache.h"

#include <charconv>

namespace edgefall {

namespace {
constexpr std::string_view MISS = "Miss";
}

void DamageText::Awake() {
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<CanvasGroup>();
    if (!m_CanvasGroup) m_CanvasGroup = gameObject().AddComponent<CanvasGroup>();
    m_StartScale = m_NormalStartScale;
    m_EndScale = m_NormalEndScale;
}

void DamageText::LateUpdate() {
    if (Engine::unseen()) return;
    // Numbers always face the viewer: the holder takes the camera's rotation.
    Transform* holder = transform().parent();
    Camera* cam = MainCameraThisFrame();
    if (holder && cam) holder->SetRotationZ(cam->transform().rotationZ());
}

void DamageText::OnDestroy() {
    // The engine kills the tweens of a freed object; make sure ours ends with it.
    m_PlaySequence.Kill();
}

void DamageText::SetType(Type type, bool isCritical) {
    if (!m_TMPText) return;
    m_TMPText->outlineColor = gfx::BLACK;
    switch (type) {
    case Type::ENEMY_HEAL:
        m_TMPText->color = m_ColorEnemyHeal;
        break;
    case Type::ENEMY_DAMAGED:
        if (isCritical) {
            m_TMPText->color = m_ColorEnemyCriticalDamaged;
            m_TMPText->outlineColor = gfx::WHITE;
            m_StartScale = m_CriticalStartScale;
            m_EndScale = m_CriticalEndScale;
        } else {
            m_TMPText->color = m_ColorEnemyDamaged;
            m_StartScale = m_NormalStartScale;
            m_EndScale = m_NormalEndScale;
        }
        break;
    case Type::ENEMY_DAMAGED_FROM_MINION:
        if (isCritical) {
            m_TMPText->color = m_ColorEnemyCriticalDamagedFromMinion;
            m_TMPText->outlineColor = gfx::WHITE;
        } else {
            m_TMPText->color = m_ColorEnemyDamagedFromMinion;
        }
        break;
    case Type::PLAYER_HEAL:
        m_TMPText->color = m_ColorPlayerHeal;
        break;
    case Type::PLAYER_DAMAGED:
        m_TMPText->color = m_ColorPlayerDamaged;
        break;
    }
}

void DamageText::SetNumber(int32_t num) {
    if (!m_TMPText) return;
    if (num == 0) {
        m_TMPText->text.assign(MISS);
        return;
    }
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, num);
    m_TMPText->text.assign(buf, end);
}

void DamageText::SetNumber(const BigInteger& num) {
    if (!m_TMPText) return;
    if (num.IsZero()) {
        m_TMPText->text.assign(MISS);
        return;
    }
    // Abbreviations fit the small-string buffer, and assigning into the text's own buffer keeps
    // a hit free of heap work.
    m_TMPText->text = IntegerUtil::ConvertToAbbreviation(num);
}

void DamageText::SetText(std::string_view str) {
    if (m_TMPText) m_TMPText->text.assign(str);
}

void DamageText::SetColor(Color mainColor, Color outlineColor) {
    if (!m_TMPText) return;
    m_TMPText->color = mainColor;
    m_TMPText->outlineColor = outlineColor;
}

void DamageText::Play(float startY) {
    m_PlaySequence.Kill();
    Transform& t = transform();
    KillTweensOf(t); // a rise or settle left over from an interrupted play
    t.SetLocalScale(0.f);
    if (m_CanvasGroup) m_CanvasGroup->alpha = 1.f;

    // Canvas y grows downwards, so a rise is a move towards smaller y.
    const float endY = -(startY + RISE);
    Sequence seq(&gameObject());
    seq.AppendCallback([this, endY] { LocalMoveYTo(transform(), endY, 0.8f); })
        .Append(ScaleTo(t, m_EndScale, 0.1f).SetEase(Ease::InCirc))
        .AppendCallback([this] { ScaleTo(transform(), m_StartScale, 0.1f).SetEase(Ease::OutCirc); })
        .AppendInterval(0.4f);
    if (m_CanvasGroup)
        seq.Append(FadeTo(*m_CanvasGroup, 0.f, 0.8f));
    else
        seq.AppendInterval(0.8f);
    seq.AppendInterval(0.4f).AppendCallback([this] { Finish(); });
    m_PlaySequence = seq;
}

void DamageText::Finish() {
    // A sequence outlives nothing: it is tied to this object, so reaching here means we exist;
    // one that is being destroyed this frame stays out of the pool.
    if (gameObject().isDestroying()) return;
    if (DamageTextPool* pool = DamageTextPool::Instance()) pool->Recycle(gameObject());
}

} // namespace edgefall
