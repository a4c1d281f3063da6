/*
 * Follows typed text from the platform to the field that holds the focus, and the focus back to
 * the platform. One recorder stands for the field and one for the platform, and each keeps a
 * single list so that order can be compared. Input is queued and handed over at the next step, so
 * the tests look both before and after stepping. A last test covers the password store when it has
 * no desktop keyring to use.
 */
#include "support/World.h"

#include "engine/Input.h"
#include "engine/Keyring.h"
#include "engine/gfx/Renderer.h"

#include "support/QuietRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

// All three callbacks write to one list; separate lists would lose the order in which text,
// composition and keys arrived.
struct Recorder final : ITextInputHandler {
    std::vector<std::string> got;
    void OnTextInput(std::string_view t) override { got.push_back("text " + std::string(t)); }
    void OnTextComposition(std::string_view t, int cursor) override {
        got.push_back("compose " + std::string(t) + " " + std::to_string(cursor));
    }
    void OnTextKey(Key key) override { got.push_back("key " + std::to_string(int(key))); }
};

// Records what the engine asks of the platform's text input; draws nothing.
struct TextInputSpy final : testing::QuietRenderer {
    std::vector<std::string> calls;
    void SetTextInput(bool on, const gfx::RectF& r) override {
        calls.push_back(on ? "on " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) : "off");
    }
};

TEST(TextInput, GoesToTheFocusedFieldInTypingOrderAndStopsWithTheFocus) {
    testing::World world;
    Recorder field;
    // Must be dropped, not saved for the next holder: the expected list below starts with "a".
    Input::TextEntered("lost"); // nobody has the keyboard
    world.Step();
    Input::SetTextFocus(&field, {10, 20, 300, 60});
    world.engine().OnTextInput("a");
    world.engine().OnTextEditing("\xe3\x85\x8e", 1); // ㅎ
    world.engine().OnTextEditing("\xed\x95\x98", 1); // 하
    // The empty composition ends the one in progress; the finished syllable then arrives as
    // ordinary text.
    world.engine().OnTextEditing("", 0);
    world.engine().OnTextInput("\xed\x95\x9c"); // 한
    Input::KeyDown(Key::Backspace);
    EXPECT_TRUE(field.got.empty()); // delivered at the next frame, before its updates
    world.Step();
    const std::vector<std::string> want = {"text a",     "compose \xe3\x85\x8e 1", "compose \xed\x95\x98 1",
                                           "compose  0", "text \xed\x95\x9c",      "key 4"};
    EXPECT_EQ(field.got, want);
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace)); // the game's keys still see it

    field.got.clear();
    Input::TextEntered("b");
    // The focus goes while "b" is still queued, so the field must not receive it on the next step.
    Input::ClearTextFocus(&field);
    world.Step();
    EXPECT_TRUE(field.got.empty());
}

TEST(TextInput, ThePlatformIsToldOnlyWhenTheFocusOrItsPlaceChanges) {
    TextInputSpy spy;
    testing::World world(&spy);
    Recorder a;
    world.Step(2); // the platform may start with text input on: turned off once
    Input::SetTextFocus(&a, {10, 20, 300, 60});
    world.Step(2);
    // Only the y position changes, from 20 to 90, and that alone is enough for a new call.
    Input::SetTextFocus(&a, {10, 90, 300, 60});
    world.Step();
    Recorder other;
    Input::ClearTextFocus(&other); // not the holder: no change
    world.Step();
    Input::ClearTextFocus(&a);
    world.Step(2);
    const std::vector<std::string> want = {"off", "on 10,20", "on 10,90", "off"};
    EXPECT_EQ(spy.calls, want);
}

TEST(Keyring, WithoutTheDesktopKeyringThePasswordLastsTheSessionOnly) {
    Keyring::Reset();
    Keyring::SetDesktopEnabled(false);
    // False means that the password was not kept beyond this session; the lookup below still finds
    // it.
    EXPECT_FALSE(Keyring::Store("https://a.example/dav", "kim", "s3cret"));
    EXPECT_EQ(Keyring::Lookup("https://a.example/dav", "kim").value_or(""), "s3cret");
    // Address and user must both match.
    EXPECT_FALSE(Keyring::Lookup("https://a.example/dav", "lee").has_value());
    EXPECT_FALSE(Keyring::Lookup("https://b.example/dav", "kim").has_value());
    Keyring::Clear("https://a.example/dav", "kim");
    EXPECT_FALSE(Keyring::Lookup("https://a.example/dav", "kim").has_value());
    // The stored passwords and the desktop switch are shared by the process, so both are put back.
    Keyring::Reset();
    Keyring::SetDesktopEnabled(true);
}

} // namespace
} // namespace edgefall
