#pragma once
// Timed input for headless runs: one command per line, "<seconds> <command> [args]", '#' starts a comment.
//   0.5  joystick 1 0        direction of the on-screen stick (0 0 releases it)
//   3.0  pointer_down 540 960 / pointer_move x y / pointer_up x y   (screen pixels)
//   4.0  key_down W / key_up W
//   5.0  pause / resume / focus_lost / focus_gained / quit
//   6.0  screenshot shots/floor0.png   the window writes that frame as PNG (the headless build skips it)
//   6.0  follow_tutorial 1   steer along the tutorial's trail each frame (0 stops and releases the stick)
//   6.5  walk_to -2 4        while following, walk to this ground point (x z) first
//   7.0  wait_for tutorial.step BuySpeed   hold the script until the summary value reads so; the times
//        of the lines after it count from the moment it does; a value ">=20" waits for a number at least 20
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
    double time = 0;
    std::string name;
    std::vector<std::string> args;
    int line = 0;
    float number(size_t i) const;  // args[i] as a number (validated at parse time)
};

class InputScript {
public:
    // Throws std::runtime_error naming the line on a bad command.
    static InputScript Parse(const std::string& text, const std::string& source = "script");
    static InputScript Load(const std::string& path);

    // Commands due at or before `now` that have not been handed out yet, in file order.
    std::vector<ScriptCommand> TakeDue(double now);
    // The next command due at or before `now`, one at a time (a command may hold the rest back).
    std::optional<ScriptCommand> TakeNext(double now);
    bool finished() const { return next_ >= commands_.size(); }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
};

}  // namespace engine
