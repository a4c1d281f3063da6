/*
 * Picks one of two sprite keys by the game's language, once at start; a language other than Korean
 * gets the English picture.
 */
#include "app/LocalizedImage.h"

#include "app/LocalizationManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace edgefall {

void LocalizedImage::Start() {
    if (!image) image = GetComponent<Image>();
    if (!image) image = gameObject().AddComponent<Image>();
    image->sprite =
        LocalizationManager::Instance().Language() == SystemLanguage::Korean ? koreanSprite : englishSprite;
}

} // namespace edgefall
