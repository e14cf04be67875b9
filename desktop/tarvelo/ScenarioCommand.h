#pragma once

#include <string>
#include <vector>

// One line of a scenario, checked and ready to run.
struct ScenarioCommand {
    enum class Kind {
        Wait,
        Settle,
        Realtime,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Touch,
        Key,
        Text,
        Done,
        Host,
        Open,
        Screenshot,
        Dump,
        Quit
    };
    enum class TouchPhase { Down, Move, Up };
    enum class Key { Back, Background, Foreground };

    Kind kind = Kind::Quit;
    int line = 0;
    // Seconds for wait, settle and drag; coordinates in window pixels for the touch commands
    // (x, y or x1, y1, x2, y2).
    double seconds = 0.0;
    std::vector<double> points;
    TouchPhase phase = TouchPhase::Down;
    int touchId = 0;
    Key key = Key::Back;
    // The text of `text`, the file of `screenshot`/`dump`, the callback name of `host`, the screen
    // identifier of `open`.
    std::string word;
    std::vector<std::string> args;
};
