#pragma once

// A scripted route through a level: the inputs a player gives, each at its time from the start.
// Routes are text, one command a line:
//
//   down W | up W         press or release a key (W, A, S, D, SPACE, R)
//   tap SPACE             press and release at once
//   turn DX               a sideways mouse movement of DX (600 turns the player a quarter to
//                         the right, -600 a quarter to the left)
//   throw                 a left click: one bird
//   wait SECONDS          let the game run
//   # ...                 a comment
//
// RouteRun plays a route on a play screen frame by frame: the inputs due by a frame's start are
// given before that frame runs, as the game's input capture does.

#include <OIS.h>

#include <istream>
#include <memory>
#include <random>
#include <string>
#include <vector>

class PlayState;
class TutorialSign;

struct RouteInput {
    enum Kind { Press, Release, Tap, Turn, Throw };
    Kind kind;
    OIS::KeyCode key = OIS::KC_UNASSIGNED;
    int turn = 0;
    long timeMs = 0;   // from the start of the level
    std::string line;  // the route's own line, for traces
};

struct Route {
    std::vector<RouteInput> inputs;  // in time order
    long lengthMs = 0;               // the time of all the waits together

    // Throws a text message naming the line it cannot read.
    static Route read(std::istream& in);

    // The same route played by a less exact hand: every input moved by up to maxShiftMs either way
    // (uniformly), a key's release never before its press; and, at random moments (about one every
    // two seconds), the heading moved to a new random angle within maxTurnDegrees of the route's
    // own, as a hand on the mouse drifts. The inputs in their new time order.
    Route jittered(std::mt19937& random, long maxShiftMs, double maxTurnDegrees = 0) const;
    // The same route begun with a turn of `degrees` (to the right), which every later turn keeps:
    // a hand whose heading is off by that much all the way.
    Route headed(double degrees) const;
};

class RouteRun {
public:
    RouteRun(PlayState& screen, const Route& route, bool trace = false);

    // Gives the inputs due by now, then runs one frame of the given length, in ms (the play screen
    // moves the game clock on by the steps it runs).
    void frame(double lengthMs);
    // Frames of the given length until the route's inputs are all given and `seconds` more have
    // passed, or until the player steps into the portal (or, with untilFinished, until the portal
    // flight is over).
    template <class FrameLength>
    void playOut(FrameLength nextLength, double seconds, bool untilFinished);

    long clockMs() const { return static_cast<long>(clock); }
    int deadFrames() const { return dead; }
    // Where and when the player first fell, for the test's message.
    std::string firstFall() const { return fall; }
    // The player has stepped into the open portal; the flight into it may still be running.
    bool reachedPortal() const;
    bool finished() const;
    // Seconds that the player spent, on the first visit, within the reach of each sign the route
    // passes (the time its text is shown), in the level's pickup order; a sign beside the way the
    // route takes (on another branch) is left out.
    std::vector<double> signReadingTimes() const;
    // The longest time the route spent away from save points: from the last frame on a save point
    // (the start is one) to the next, or to the end.
    double longestStretchSinceSave() const;
    // The follow camera's view of the player, frame by frame until the player steps into the portal.
    // A part of the player's view (its feet, its head, the floor cell ahead: the camera's view points)
    // shows in a frame when each of its points lies inside the picture and no wall that is drawn
    // whole stands on the line from the camera to it.
    enum ViewPart { Feet, Head, Ahead };
    static const char* nameOf(ViewPart part);
    int framesWatched() const { return watched; }
    int framesShowing(ViewPart part) const { return view[part].showing; }
    // The longest run of frames without the part, when and where it began, for the test's message.
    std::string longestHiddenStretch(ViewPart part) const;
    // How far below the horizon the camera looked at most (degrees), and how fast that changed from
    // one frame to the next at most (degrees a second), up to the end of the portal flight.
    double steepestPitch() const { return steepest; }
    double fastestPitchChange() const { return fastestPitchTurn; }
    // Frames with the camera inside a wall, up to the end of the portal flight.
    int framesInsideWall() const { return insideWall; }

private:
    void give(const RouteInput& input);
    void watchSigns();
    void watchSight(double lengthMs);

    PlayState& screen;
    Route route;
    size_t next = 0;
    double clock = 0;  // ms
    int dead = 0;
    std::string fall;
    bool trace;
    struct SignWatch {
        TutorialSign* sign;
        double enteredMs = -1;  // the first visit
        double leftMs = -1;
    };
    std::vector<SignWatch> signs;
    double lastOnSaveMs = 0;
    double longestAwayMs = 0;
    int watched = 0;
    struct PartWatch {
        int showing = 0;
        int hiddenRun = 0;
        int longestHiddenRun = 0;
        std::string hiddenRunStart;
        std::string longestHiddenStart;
    };
    PartWatch view[3];
    double steepest = 0;
    double fastestPitchTurn = 0;
    double lastPitch = 0;
    bool pitchSeen = false;
    int insideWall = 0;
};

template <class FrameLength>
void RouteRun::playOut(FrameLength nextLength, double seconds, bool untilFinished) {
    const long end = route.lengthMs + static_cast<long>(seconds * 1000);
    while (clock < end || next < route.inputs.size()) {
        if (untilFinished ? finished() : reachedPortal())
            return;
        frame(nextLength());
    }
}

// The difficulties as the level numbers them: 1 easy, 2 medium, 3 hard.
const int Hard = 3;
const char* difficultyName(int difficulty);

// The campaign's levels as campaign.maps lists them, and each one's route on a difficulty: from
// routes/<level>.<difficulty>.route where the difficulty needs its own (creatures move at other
// speeds, the level starts with other energy), else from routes/<level>.route.
std::vector<std::string> campaignLevels();
Route campaignRoute(const std::string& levelFile, int difficulty = Hard);
// Loads the campaign level on the difficulty (by default hard, the one with the least energy) and
// makes its play screen.
std::unique_ptr<PlayState> playCampaignLevel(const std::string& levelFile, int difficulty = Hard);
// A test name made of the level's file name.
std::string levelTestName(const std::string& levelFile);
