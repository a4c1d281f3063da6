/*
 * Fits a 9:16 viewport into a screen of any shape, centred, by shrinking one axis.
 */
#include "app/CameraResolution.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace edgefall {

RectF CameraResolution::ComputeViewport(float screenWidth, float screenHeight, RectF current) {
    if (screenWidth <= 0.f || screenHeight <= 0.f) return current;
    const float ratio = (screenWidth / screenHeight) / PORTRAIT_RATIO;
    RectF rect = current;
    // Narrower than 9:16: 1080 x 2400 gives 0.45 / 0.5625 = 0.8, so the height is 0.8 with 0.1
    // free below and above.
    if (ratio < 1.f) {
        rect.h = ratio;
        rect.y = (1.f - ratio) / 2.f;
    } else {
        rect.w = 1.f / ratio;
        rect.x = (1.f - 1.f / ratio) / 2.f;
    }
    return rect;
}

void CameraResolution::Awake() {
    if (Camera* camera = GetComponent<Camera>())
        camera->viewport = ComputeViewport(screenSize.x, screenSize.y, camera->viewport);
}

} // namespace edgefall
