/*
 * Small builders that scene code uses to create interface objects under a given parent. MakeRect
 * is the base: it makes an object with a UIRect, and the image, text, bar, button and window
 * builders add their components to it. Texts shown to the player are made empty and passed to
 * Localize, which ties them to a key. The builders return the component the caller is most likely
 * to adjust, and its game object can be reached from there.
 */
#include "scenes/SceneBuild.h"

#include "app/LocalizedText.h"
#include "engine/Button.h"
#include "engine/FillBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "ui/View.h"

namespace edgefall::scenes {

GameObject* MakeRect(std::string name, Transform* parent, Vec2 position, Vec2 size, Vec2 pivot) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rect = go->AddComponent<UIRect>();
    rect->SetSize(size);
    rect->pivot = pivot;
    // The position is local to the parent and marks where this rectangle's pivot goes, so changing
    // the pivot shifts the rectangle.
    go->transform().SetLocalPosition(Vec3(position));
    return go;
}

GameObject* MakeStretched(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<UIRect>()->Stretch();
    return go;
}

// The window covers the canvas with its pivot in the corner, so the panel's position is measured
// from the canvas corner. Contents go into out.panel, and out.view controls the window as a whole,
// backdrop included.
ModalWindow MakeModalWindow(std::string name, Transform* parent, float panelY, Vec2 panelSize) {
    constexpr Color BACKDROP{0, 0, 0, 170};
    constexpr Color PANEL{44, 40, 66, 255};
    ModalWindow out;
    out.window = MakeRect(std::move(name), parent, {0.f, 0.f},
                          {float(gfx::CANVAS_WIDTH), float(gfx::CANVAS_HEIGHT)}, {0.f, 0.f});
    out.window->AddComponent<Image>()->color = BACKDROP;
    out.view = out.window->AddComponent<View>();
    out.view->m_View = out.window;
    GameObject* panel = MakeRect("Panel", &out.window->transform(), {360.f, panelY}, panelSize);
    auto* back = panel->AddComponent<Image>();
    back->color = PANEL;
    back->cornerRadius = 24.f;
    out.panel = &panel->transform();
    // The panel's upper edge in its own coordinates, for laying out downwards: a panel 600 high
    // gives -300.
    out.top = -panelSize.y * 0.5f;
    return out;
}

Image* MakeImage(std::string name, Transform* parent, Vec2 position, Vec2 size, std::string_view sprite,
                 Color color) {
    auto* image = MakeRect(std::move(name), parent, position, size)->AddComponent<Image>();
    image->sprite = std::string(sprite);
    image->color = color;
    // Pictures let taps through. Something that has to catch them, such as a button or a backdrop,
    // adds its own Image instead.
    image->raycastTarget = false;
    return image;
}

Text* MakeText(std::string name, Transform* parent, Vec2 position, Vec2 size, std::string_view value,
               float fontSize, Color color, gfx::HAlign hAlign) {
    auto* text = MakeRect(std::move(name), parent, position, size)->AddComponent<Text>();
    text->text = std::string(value);
    text->fontSize = fontSize;
    text->color = color;
    text->hAlign = hAlign;
    return text;
}

// The inset is taken off every side: a 200 by 20 bar with an inset of 3 gets a 194 by 14 fill,
// with corner radii of 10 and 7. A inset of half the height or more would leave no fill.
FillBar* MakeFillBar(std::string name, Transform* parent, Vec2 position, Vec2 size, Color back, Color fill,
                     int maxValue, float inset) {
    GameObject* root = MakeRect(std::move(name), parent, position, size);
    auto* backImage = root->AddComponent<Image>();
    backImage->color = back;
    backImage->cornerRadius = size.y * 0.5f;
    backImage->raycastTarget = false;

    Image* fillImage =
        MakeImage("Fill", &root->transform(), {0.f, 0.f}, {size.x - 2 * inset, size.y - 2 * inset}, {}, fill);
    fillImage->cornerRadius = (size.y - 2 * inset) * 0.5f;
    // The fill keeps its full size and is revealed by fillAmount, starting at nothing, whereas the
    // experience bar in ProgressionSetup.cpp is built around a left pivot.
    fillImage->fillMethod = gfx::FillMethod::Horizontal;
    fillImage->fillOrigin = 0;
    fillImage->fillAmount = 0.f;

    auto* bar = root->AddComponent<FillBar>();
    bar->fill = fillImage;
    bar->SetMaxValue(maxValue);
    bar->SetValue(0);
    return bar;
}

// Adds the component to the text's own object, so calling it twice on one text would leave two of
// them with separate keys.
LocalizedText* Localize(Text* text, std::string_view key) {
    auto* localized = text->gameObject().AddComponent<LocalizedText>();
    localized->m_LocalizationKey = std::string(key);
    localized->m_Text = text;
    return localized;
}

Text* MakeTitle(Transform* parent, Vec2 position, Vec2 size, float fontSize, Color color,
                std::string_view key, gfx::HAlign hAlign) {
    Text* title = MakeText("Title", parent, position, size, "", fontSize, color, hAlign);
    title->bold = true;
    Localize(title, key);
    return title;
}

// The image is both the button's background and its target graphic. The label is 12 narrower and 8
// lower than the button, so 230 by 72 leaves 218 by 64 for the words and keeps them off the
// rounded edge.
Button* MakeLabelButton(std::string name, Transform* parent, Vec2 position, Vec2 size, Color color,
                        std::string_view key, float fontSize, float cornerRadius, Color labelColor) {
    GameObject* go = MakeRect(std::move(name), parent, position, size);
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = image;
    Localize(MakeText("Label", &go->transform(), {0.f, 0.f}, {size.x - 12.f, size.y - 8.f}, "", fontSize,
                      labelColor),
             key);
    return button;
}

} // namespace edgefall::scenes
