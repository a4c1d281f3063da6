/*
 * Drives a text field through the same input queue the platform uses and checks the committed
 * value, the text drawn on its label, and who holds the keyboard. Committed text and the
 * unfinished composition of an input method arrive as separate events and take effect at the next
 * frame, so the helpers queue an event and then step the world. Lengths and deletions are counted
 * in code points, with Hangul syllables of three bytes each as the test case. A last test uses a
 * font of fixed width to check where the composition's underline is placed.
 */
#include "support/World.h"

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"
#include "ui/TextField.h"

#include "support/QuietRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace edgefall {
namespace {

class TextFieldTest : public testing::WorldTest {
  protected:
    TextField* field = nullptr;
    Text* label = nullptr;
    int submits = 0;
    // The label is wired and one frame is run before the field takes focus, so each test starts
    // with an empty field that holds the keyboard.
    void SetUp() override {
        field = world.Add<TextField>("Field");
        label = world.Add<Text>("Label");
        field->m_Text = label;
        field->onSubmit.AddListener([this] { ++submits; });
        world.Step();
        field->Focus();
    }
    // Types as the platform does: events queued, delivered at the next frame.
    void Type(std::string_view text) {
        Input::TextEntered(text);
        world.Step();
    }
    // Each call gives the whole composition so far and replaces the one before. An empty string
    // ends it without committing anything.
    void Compose(std::string_view text) {
        Input::TextComposition(text, 1);
        world.Step();
    }
    void Press(Key key) {
        Input::KeyDown(key);
        world.Step();
    }
};

TEST_F(TextFieldTest, AsciiAndCommittedHangulAppendAndBackspaceTakesOneCodePoint) {
    Type("abc");
    Type("\xed\x95\x9c\xea\xb8\x80"); // 한글
    EXPECT_EQ(field->value(), "abc\xed\x95\x9c\xea\xb8\x80");
    // Three letters and two syllables are 5 code points but 3 + 2 * 3 = 9 bytes.
    EXPECT_EQ(TextField::CodePoints(field->value()), 5u);
    Press(Key::Backspace);
    EXPECT_EQ(field->value(), "abc\xed\x95\x9c"); // the whole syllable, never half of its bytes
    // Four code points are left here, so the next four presses empty the field and the fifth finds
    // nothing.
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace); // on empty: nothing to take
    EXPECT_EQ(field->value(), "");
}

TEST_F(TextFieldTest, TheCompositionShowsInPlaceIsReplacedAndIsTheImesUntilCommitted) {
    Type("ab");
    Compose("\xe3\x85\x8e");         // ㅎ
    Compose("\xed\x95\x98");         // 하
    Compose("\xed\x95\x9c");         // 한
    EXPECT_EQ(field->value(), "ab"); // nothing committed yet
    // Only the last of the three compositions is on the label, set apart by a colour tag after the
    // committed text.
    EXPECT_NE(label->text.find("ab<color=#ffd54a>\xed\x95\x9c</color>"), std::string::npos) << label->text;
    Press(Key::Backspace); // while composing the IME takes it back itself
    Press(Key::Enter);     // and Enter finishes the syllable, not the form
    EXPECT_EQ(field->value(), "ab");
    EXPECT_EQ(submits, 0);
    // A commit arrives as the end of the composition followed by ordinary text. After that Enter
    // belongs to the field again and submits.
    Compose("");
    Type("\xed\x95\x9c");
    EXPECT_EQ(field->value(), "ab\xed\x95\x9c");
    EXPECT_EQ(field->composition(), "");
    Press(Key::Enter);
    EXPECT_EQ(submits, 1);
}

TEST_F(TextFieldTest, PasswordShowsOneDotPerCodePointAndNeverTheText) {
    field->password = true;
    Type("p\xed\x95\x9c!");
    EXPECT_EQ(field->value(), "p\xed\x95\x9c!");
    EXPECT_EQ(label->text.find("p"), std::string::npos);
    // Three code points, so three dots, although the text takes five bytes. Each dot is itself
    // three bytes in UTF-8.
    const std::string dots = "\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f";
    // The caret may or may not be drawn in this frame, so both forms are accepted.
    EXPECT_TRUE(label->text == dots || label->text == dots + TextField::CARET) << label->text;
}

TEST_F(TextFieldTest, MaxLengthCutsAtACodePointAndControlCharactersAndTagsAreNotText) {
    field->maxLength = 4;
    Type("ab");
    Type("\xed\x95\x9c\xea\xb8\x80\xeb\xa1\x9c"); // three syllables, room for two
    EXPECT_EQ(field->value(), "ab\xed\x95\x9c\xea\xb8\x80");
    // SetValue obeys the same limit: three syllables and one letter make four, and "yz" is
    // dropped.
    field->SetValue("\xed\x95\x9c\xea\xb8\x80\xeb\xa1\x9cxyz");
    EXPECT_EQ(field->value(), "\xed\x95\x9c\xea\xb8\x80\xeb\xa1\x9cx");

    field->maxLength = 64;
    field->SetValue("");
    // The tab and the delete character are dropped. The typed tag stays in the value as plain
    // characters, but the label must not receive it unchanged, or it would be read as markup.
    Type("a\tb\x7f<color=#ff0000>c");
    EXPECT_EQ(field->value(), "ab<color=#ff0000>c");
    EXPECT_EQ(label->text.find("<color=#ff0000>"), std::string::npos) << label->text;
}

TEST_F(TextFieldTest, OnlyTheFocusedFieldTypesAndTabOrDisablingMovesTheKeyboardOn) {
    auto* other = world.Add<TextField>("Other");
    field->m_Next = other;
    world.Step();
    Press(Key::Tab);
    EXPECT_TRUE(other->focused());
    EXPECT_FALSE(field->focused());
    Type("x");
    EXPECT_EQ(other->value(), "x");
    EXPECT_EQ(field->value(), "");
    // No frame is stepped after this, so the field has to give up the keyboard during the
    // deactivation itself.
    other->gameObject().SetActive(false);
    EXPECT_EQ(Input::textFocus(), nullptr); // a hidden field gives the keyboard back
}

TEST_F(TextFieldTest, TheCaretLeavesTheFieldThatLostTheKeyboard) {
    auto* other = world.Add<TextField>("Other");
    other->m_Text = world.Add<Text>("OtherLabel");
    Type("a");
    EXPECT_EQ(label->text, std::string("a") + TextField::CARET);
    other->Focus(); // a tap on the other field
    world.Step();
    EXPECT_EQ(label->text, "a");
    // The other field is empty, so its label holds the caret and nothing else.
    EXPECT_EQ(other->m_Text->text, TextField::CARET);
}

// Measures 10 px per code point; draws nothing.
struct TenPixelFont final : testing::QuietRenderer {
    // A fixed width per code point makes the expected positions exact, whatever style or wrapping
    // width is asked for.
    gfx::Vec2 MeasureText(std::string_view t, const gfx::TextStyle&, float) override {
        return {10.f * float(TextField::CodePoints(t)), 30.f};
    }
};

TEST(TextFieldUnderline, MarksTheCompositionWhereItIsDrawnAndGoesWithIt) {
    // Declared before the world that is given its address, so it is destroyed after it.
    TenPixelFont font;
    testing::World world(&font);
    auto* field = world.Add<TextField>("Field");
    auto* label = world.Create("Label", &field->transform())->AddComponent<Text>();
    // Positions are measured from the centre of the 400 px label, so its left edge is at -200 and
    // the underline begins 20 px further on, at -180.
    label->gameObject().AddComponent<UIRect>()->SetSize({400.f, 60.f});
    field->m_Text = label;
    field->m_Underline = world.Create("Underline", &label->transform())->AddComponent<Image>();
    field->m_Underline->gameObject().AddComponent<UIRect>();
    world.Step();
    field->Focus();
    Input::TextEntered("ab");
    Input::TextComposition("\xed\x95\x9c"); // 한
    world.Step();
    ASSERT_TRUE(field->m_Underline->enabled());
    EXPECT_FLOAT_EQ(field->m_Underline->transform().localPosition().x, -200.f + 20.f); // after "ab"
    EXPECT_FLOAT_EQ(field->m_Underline->transform().uiRect()->size().x, 10.f);         // one syllable wide
    Input::TextComposition("");
    Input::TextEntered("\xed\x95\x9c");
    world.Step();
    EXPECT_FALSE(field->m_Underline->enabled());
}

} // namespace
} // namespace edgefall
