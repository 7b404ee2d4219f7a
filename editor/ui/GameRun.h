// The game started from the editor on the level being edited (File > Play Level): its process, and
// the copy of an unsaved level it plays, which goes once the game has ended.
#pragma once

#include <sys/types.h>

#include <string>

class GameRun {
public:
    GameRun() = default;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    // A game still running is left to run, and its copy to it (Restart reads the level again).
    ~GameRun() = default;

    // Starts the game program on the level file at the difficulty ("easy", "medium", "hard"): no
    // shell, the level's path one argument of its own. `copy` names the file to remove once the
    // game has ended ("" for none). False, with the reason in `error`, when it could not start.
    bool start(const std::string& program, const std::string& level, const std::string& difficulty,
               const std::string& copy, std::string& error);
    // Whether the game started last still runs; once it has ended, its copy is removed. Never waits.
    bool running();

private:
    pid_t pid = -1;
    std::string copy;
};
