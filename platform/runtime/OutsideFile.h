#pragma once
// Reads a file the game does not write itself (the player's remote values, a file named on the command
// line) whole, without ever waiting for ever or holding more than a bound in memory. The open never blocks
// (a named pipe with no writer opens at once), a stream is read only as far as the bound, and a pipe is
// waited on for a bounded time: a writer that is there delivers, one that never comes or never finishes
// ends the read with a problem instead of holding up the launch.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class OutsideFile {
public:
    struct Options {
        size_t maxBytes = 0;           // more than this is refused as too large
        double pipeWaitSeconds = 0;    // the longest a pipe is waited on for its writer to finish
        bool streams = false;          // pipes and devices are read too; else only regular files
    };
    struct Read {
        bool missing = false;   // nothing at the path (or a link to nothing): no problem, no text
        std::string text;       // the whole file, when there is no problem
        std::string problem;    // why it was not read, e.g. "is a named pipe, not a file"
        explicit operator bool() const { return !missing && problem.empty(); }
    };

    // Follows links: the file is the player's own, and a link to a regular file is read like one.
    static Read ReadWhole(const std::filesystem::path& file, const Options& options);
};

}  // namespace engine
