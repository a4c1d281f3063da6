// The window's place in the settings: read back as written, and written at most once a second
// while the window keeps moving.
#include "support/World.h"

#include "engine/PlayerPrefs.h"
#include "engine/WindowPrefs.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using gfx::WindowPlace;
using testing::WorldTest;

class WindowPrefsTest : public WorldTest {};

TEST_F(WindowPrefsTest, StoredPlaceReadsBackAndAFirstRunHasNone) {
    EXPECT_FALSE(WindowPrefs::Load());
    const WindowPlace p{-300, 12, 700, 1000, true, true};
    WindowPrefs::Store(p);
    PlayerPrefs::Unload();
    EXPECT_EQ(WindowPrefs::Load(), p);

    // A size without a place (edited by hand) opens centred.
    PlayerPrefs::DeleteKey(WindowPrefs::X);
    const auto sized = WindowPrefs::Load();
    ASSERT_TRUE(sized);
    EXPECT_FALSE(sized->positioned);
    EXPECT_EQ(sized->width, 700);
}

TEST_F(WindowPrefsTest, MovesAreWrittenAtMostOnceASecondAndTheLastOneAtTheEnd) {
    WindowPrefs keeper;
    auto storedX = [] { return PlayerPrefs::GetInt(WindowPrefs::X, -1); };
    keeper.Changed({10, 0, 540, 960, true, false}, 5.0);
    EXPECT_EQ(storedX(), 10) << "the first move is written at once";
    keeper.Changed({20, 0, 540, 960, true, false}, 5.3);
    keeper.Changed({30, 0, 540, 960, true, false}, 5.6);
    keeper.Tick(5.9);
    EXPECT_EQ(storedX(), 10);
    EXPECT_TRUE(keeper.pending());
    keeper.Tick(6.0);
    EXPECT_EQ(storedX(), 30) << "a second on, the newest";
    EXPECT_FALSE(keeper.pending());
    keeper.Changed({40, 0, 540, 960, true, false}, 6.2);
    keeper.Flush();
    EXPECT_EQ(storedX(), 40) << "the close writes what is held";
}

// Through the engine: the frames' clock paces the writes, and a close writes the last place.
TEST_F(WindowPrefsTest, EngineWritesTheWindowPlaceOnItsClockAndAtTheClose) {
    auto storedX = [] { return PlayerPrefs::GetInt(WindowPrefs::X, -1); };
    world.Step();
    world.engine().OnWindowPlaceChanged({1, 0, 540, 960, true, false});
    EXPECT_EQ(storedX(), 1);
    for (int i = 2; i <= 30; ++i) { // dragged for half a second, a move a frame
        world.engine().OnWindowPlaceChanged({i, 0, 540, 960, true, false});
        world.Step();
    }
    EXPECT_EQ(storedX(), 1);
    world.Step(31);
    EXPECT_EQ(storedX(), 30);
    world.engine().OnWindowPlaceChanged({99, 0, 540, 960, true, false});
    world.engine().OnCloseRequested();
    EXPECT_EQ(storedX(), 99);
}

} // namespace
} // namespace edgefall
