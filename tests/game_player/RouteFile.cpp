/*
 * Reads route text into a Route and makes varied copies of it. read turns each line that is
 * neither blank nor a comment into a RouteInput stamped with the sum of the waits before it, so
 * inputs come out in time order and lengthMs is the total of all waits. jittered and headed both
 * return copies: jittered shifts times at random, keeps each key's own events in order, can add
 * drifting turns, then sorts again by time; headed puts one turn first. Lines it cannot read are
 * reported by throwing a std::string that holds the line.
 */
#include "tests/game_player/Route.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

OIS::KeyCode keyNamed(const std::string& name, const std::string& line) {
    // Key names must match exactly, in upper case.
    static const std::map<std::string, OIS::KeyCode> keys = {{"W", OIS::KC_W},         {"A", OIS::KC_A},
                                                             {"S", OIS::KC_S},         {"D", OIS::KC_D},
                                                             {"SPACE", OIS::KC_SPACE}, {"R", OIS::KC_R}};
    auto it = keys.find(name);
    if (it == keys.end())
        throw std::string("unknown key in route line: " + line);
    return it->second;
}

}  // namespace

Route Route::read(std::istream& in) {
    Route route;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command, argument;
        // Only the first two words are read; anything after them is ignored.
        words >> command >> argument;
        if (command.empty() || command[0] == '#')
            continue;
        RouteInput input;
        // An input is stamped before any wait is added, so "wait 1.5" followed by "tap SPACE" puts
        // the tap at 1500 ms.
        input.timeMs = route.lengthMs;
        input.line = line;
        if (command == "wait") {
            // A missing or non-numeric argument makes std::stod throw std::invalid_argument, not
            // the text message.
            route.lengthMs += std::lround(std::stod(argument) * 1000);
            continue;
        }
        if (command == "down" || command == "up" || command == "tap") {
            input.kind = command == "down" ? RouteInput::Press
                         : command == "up" ? RouteInput::Release
                                           : RouteInput::Tap;
            input.key = keyNamed(argument, line);
        } else if (command == "turn") {
            input.kind = RouteInput::Turn;
            input.turn = std::stoi(argument);
        } else if (command == "throw") {
            input.kind = RouteInput::Throw;
        } else {
            throw std::string("unknown route command: " + line);
        }
        route.inputs.push_back(input);
    }
    return route;
}

Route Route::jittered(std::mt19937& random, long maxShiftMs, double maxTurnDegrees) const {
    Route shifted = *this;
    std::uniform_int_distribution<long> shift(-maxShiftMs, maxShiftMs);
    std::map<OIS::KeyCode, long> lastOfKey;
    for (RouteInput& input : shifted.inputs) {
        // Shifted times are clamped at zero.
        input.timeMs = std::max(0L, input.timeMs + shift(random));
        if (input.kind != RouteInput::Turn && input.kind != RouteInput::Throw) {
            // A hand lets go of a key only after pressing it.
            auto last = lastOfKey.find(input.key);
            // Each key event is placed no earlier than the previous shifted event of the same key.
            // If a press at 1000 ms moves to 1030 ms and its release at 1020 ms moves to 990 ms,
            // the release is raised to 1030 ms. The stable sort then keeps the press first.
            if (last != lastOfKey.end())
                input.timeMs = std::max(input.timeMs, last->second);
            lastOfKey[input.key] = input.timeMs;
        }
    }
    if (maxTurnDegrees > 0) {
        // The player turns by the turn command's unit: 600 of them make a quarter turn.
        const int maxTurn = static_cast<int>(maxTurnDegrees * 600 / 90);
        std::uniform_int_distribution<long> moment(0, lengthMs);
        std::uniform_int_distribution<int> heading(-maxTurn, maxTurn);
        // There is one drift moment for each full two seconds, plus one, spread uniformly over the
        // route: 5000 ms gives 3.
        std::vector<long> moments(lengthMs / 2000 + 1);
        for (long& when : moments)
            when = moment(random);
        std::sort(moments.begin(), moments.end());
        int offset = 0;
        for (long when : moments) {
            const int next = heading(random);
            RouteInput drift;
            drift.kind = RouteInput::Turn;
            // Each drift turns by the difference from the previous target, so the heading stays
            // within maxTurn of the route's own rather than adding up.
            drift.turn = next - offset;
            drift.timeMs = when;
            drift.line = "turn " + std::to_string(drift.turn) + " (drift)";
            shifted.inputs.push_back(drift);
            offset = next;
        }
    }
    // At equal times the stable sort keeps the earlier vector order, so the route's own inputs
    // come before any drift added at that time.
    std::stable_sort(shifted.inputs.begin(), shifted.inputs.end(),
                     [](const RouteInput& a, const RouteInput& b) { return a.timeMs < b.timeMs; });
    return shifted;
}

Route Route::headed(double degrees) const {
    Route turned = *this;
    RouteInput offset;
    offset.kind = RouteInput::Turn;
    // The turn command's unit: 600 of them make a quarter turn.
    offset.turn = static_cast<int>(std::lround(degrees * 600 / 90));
    offset.line = "turn " + std::to_string(offset.turn) + " (heading)";
    turned.inputs.insert(turned.inputs.begin(), offset);
    return turned;
}
