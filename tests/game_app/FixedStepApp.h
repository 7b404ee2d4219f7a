#pragma once

#include "game/app/GameApplication.h"
#include "tests/support/OgreTestHarness.h"

// The real application drawing its frames as the tests' own are drawn (tests/support/OgreTestHarness.h):
// each frame takes frameStep seconds since the one before, and the static batch builds one square
// or group a frame, so what it plays and shows does not depend on how busy the machine is.
class FixedStepApp : public GameApplication {
public:
    float frameStep = korvtest::FrameStep;

protected:
    void runFrames() override;
};
