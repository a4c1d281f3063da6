#pragma once
// Small helpers the scene builders share: UI objects placed in canvas pixels (the local position
// is the pivot's offset from the parent's pivot; under a Canvas, from its top-left corner).
#include "engine/Math.h"
#include "engine/gfx/Renderer.h"

#include <string>
#include <string_view>

namespace edgefall {

class GameObject;
class Image;
class Text;
class Transform;
class FillBar;
class Button;
class LocalizedText;
class View;

namespace scenes {

// The main scene's shared colours: body text, small labels and the primary button.
inline constexpr Color TEXT_COLOR{240, 236, 248, 255};
inline constexpr Color LABEL_COLOR{170, 164, 196, 255};
inline constexpr Color BUTTON_COLOR{70, 112, 200, 255};

// A UI object with a rectangle of `size` whose pivot sits at `position`.
GameObject* MakeRect(std::string name, Transform* parent, Vec2 position, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f});
// A full-parent UI object (anchors 0..1).
GameObject* MakeStretched(std::string name, Transform* parent);

// A pop-up over the whole canvas: a dimming backdrop that takes every tap outside the panel, the
// window's View, and a rounded panel centred at x 360, `panelY`. `top` is the panel's top edge
// in its own coordinates (its origin is its centre).
struct ModalWindow {
    GameObject* window = nullptr;
    View* view = nullptr;
    Transform* panel = nullptr;
    float top = 0.f;
};
ModalWindow MakeModalWindow(std::string name, Transform* parent, float panelY, Vec2 panelSize);
Image* MakeImage(std::string name, Transform* parent, Vec2 position, Vec2 size, std::string_view sprite,
                 Color color = gfx::WHITE);
Text* MakeText(std::string name, Transform* parent, Vec2 position, Vec2 size, std::string_view text,
               float fontSize, Color color = gfx::WHITE, gfx::HAlign hAlign = gfx::HAlign::Center);
// A bar of a rounded back and a horizontal fill image, 0..maxValue.
// `inset`: the rim of back left around the fill.
FillBar* MakeFillBar(std::string name, Transform* parent, Vec2 position, Vec2 size, Color back, Color fill,
                     int maxValue, float inset = 4.f);

// Makes `text` show the localized text of `key`, in the current language and on every change.
LocalizedText* Localize(Text* text, std::string_view key);
// A bold "Title" text showing the localized text of `key`.
Text* MakeTitle(Transform* parent, Vec2 position, Vec2 size, float fontSize, Color color,
                std::string_view key, gfx::HAlign hAlign = gfx::HAlign::Center);
// A rounded button of `color` with a localized label filling it.
Button* MakeLabelButton(std::string name, Transform* parent, Vec2 position, Vec2 size, Color color,
                        std::string_view key, float fontSize, float cornerRadius,
                        Color labelColor = gfx::WHITE);

} // namespace scenes
} // namespace edgefall
