#pragma once

#include <string>

namespace Ogre {
class Overlay;
}  // namespace Ogre
class LevelHeader;

// The level's name and description, and the time its time medal asks for, over the level as it
// starts, until the player presses a key or clicks: the page that started the level has gone by
// then, and Continue on the score screen never showed it. It lies over the HUD and under the pause
// menu.
class LevelCard {
public:
    // The name and description of the level's header, as the menu shows them.
    explicit LevelCard(const LevelHeader& header);
    ~LevelCard();
    LevelCard(const LevelCard&) = delete;
    LevelCard& operator=(const LevelCard&) = delete;

    // Neither a name nor a description: nothing worth stopping the level for.
    bool isEmpty() const { return title.empty() && description.empty(); }
    const std::string& getTitle() const { return title; }
    const std::string& getDescription() const { return description; }
    // The time medal's target; empty for a level without one.
    const std::string& getTarget() const { return target; }

    static constexpr int Width = 560;
    static constexpr int Height = 300;
    // The name's and the description's tops within the card.
    static constexpr int TitleTop = 26;
    static constexpr int TextTop = 86;

private:
    std::string title;
    std::string description;
    std::string target;
    Ogre::Overlay* overlay = nullptr;
};
