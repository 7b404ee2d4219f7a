#pragma once

#include "game/screens/GameState.h"
#include "tests/game_app/FixedStepApp.h"

#include <OgreConfigDialog.h>
#include <OgreRoot.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The real application run by a script, in frames of a fixed time (FixedStepApp): each frame, after
// the application has switched screens, the current step runs; a step returns true when it is done
// and the next one takes over. The run ends when the script is through or after a frame limit.
class ScriptedApp : public FixedStepApp {
public:
    using Step = std::function<bool()>;

    explicit ScriptedApp(std::function<GameState*()> first) : first(std::move(first)) {
        setConfigDialog(&dialog);
    }

    std::vector<Step> steps;
    size_t stepsDone = 0;
    int frames = 0;
    int frameLimit = 1500;

    // A step that waits a few frames on the same screen, so what it shows has been drawn.
    static Step waitFrames(int count) {
        auto left = std::make_shared<int>(count);
        return [left] { return --*left <= 0; };
    }

    // Saves what the window shows to a file under build/tests.
    void screenshot(const std::string& name);
    // What the window shows, as RGBA bytes row by row.
    std::vector<std::uint8_t> pixels();

protected:
    GameState* createFirstState() override { return first ? first() : GameApplication::createFirstState(); }
    bool frameStarted(const Ogre::FrameEvent& evt) override;

private:
    struct AcceptDialog : Ogre::ConfigDialog {
        bool display() override { return Ogre::Root::getSingleton().getRenderSystem() != nullptr; }
    };
    AcceptDialog dialog;
    std::function<GameState*()> first;
};
