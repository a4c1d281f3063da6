#include "ui/DamageTextGenerator.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "ui/DamageTextPool.h"

namespace edgefall {

DamageText* DamageTextGenerator::FetchDamagedText(float startY) {
    // Drawn whether or not a text comes, so a missing pool does not shift later draws.
    const float x = Random::Range(-50.f, 50.f);
    // A number nobody sees is not made: as with no pool, only the draw happens.
    if (Engine::unseen()) return nullptr;
    DamageTextPool* pool = DamageTextPool::Instance();
    if (!pool) return nullptr;
    GameObject* obj = pool->Fetch();
    if (!obj) return nullptr;
    obj->transform().SetParent(&transform(), true);
    // Heights are measured upwards; canvas y grows downwards.
    obj->transform().SetLocalPosition({x, -startY, 0.f});
    obj->transform().SetLocalRotationZ(0.f);
    return obj->GetComponent<DamageText>();
}

void DamageTextGenerator::ShowDamage(const BigInteger& damage, DamageText::Type type, bool isCritical) {
    DamageText* text = FetchDamagedText(0.f);
    const float startY = Random::Range(-20.f, 20.f);
    if (!text) return;
    text->SetNumber(damage);
    text->SetType(type, isCritical);
    text->Play(startY);
}

void DamageTextGenerator::ShowText(std::string_view str, Color mainColor, Color outlineColor) {
    DamageText* text = FetchDamagedText(20.f);
    if (!text) return;
    text->SetText(str);
    text->SetColor(mainColor, outlineColor);
    text->Play(20.f);
}

} // namespace edgefall
