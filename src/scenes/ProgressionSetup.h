#pragma once
// Builds the progression part of "1.Main": the status bar's live parts (gold, ruby and level with
// their count-ups, the level bar, the arrival feedback), the destinations tagged
// "GoldDestination" and "RubyDestination", the currency controller and manager, the level-up
// popup, the unlock notice, the book and armory controllers and the toast.
// Call after the canvas and the status bar exist (it reuses their texts).
namespace edgefall {

class ArmoryController;
class BookController;
class CurrencyManager;
class LevelProgressBar;
class LevelUpController;
class Toast;
class Transform;
class UnlockViewController;
class UserDataArea;
class UserDataController;

class Text;

struct ProgressionSetup {
    Transform* canvas = nullptr;
    Transform* windowCanvas = nullptr; // the pop-ups; the canvas when absent
    Transform* statusBar = nullptr;    // the level bar; the canvas when absent
    // The status bar's value texts, which the live parts take over.
    Text* goldText = nullptr;
    Text* rubyText = nullptr;
    Text* levelText = nullptr;
};

struct ProgressionRefs {
    UserDataArea* userDataArea = nullptr;
    LevelProgressBar* levelProgressBar = nullptr;
    UserDataController* userDataController = nullptr;
    CurrencyManager* currencyManager = nullptr;
    LevelUpController* levelUpController = nullptr;
    ArmoryController* armoryController = nullptr;
    BookController* bookController = nullptr;
    UnlockViewController* unlockViewController = nullptr;
    Toast* toast = nullptr;
    Transform* goldDestination = nullptr;
    Transform* rubyDestination = nullptr;
};

ProgressionRefs BuildProgression(const ProgressionSetup& setup);

} // namespace edgefall
