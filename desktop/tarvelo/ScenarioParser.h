#pragma once

#include "tarvelo/ScenarioCommand.h"

#include <string>
#include <vector>

// Reads scenario text: one command per line, blank lines and '#' comments skipped. A '#' starts a comment
// only where a word could start, so quoted text and JSON arguments may hold one. Words are separated by
// blanks; a word in double quotes may hold blanks and the escapes \" \\ \n \t; in `host` arguments a
// word starting with '{' or '[' runs to the end of the line (a JSON value).
class ScenarioParser {
public:
    static constexpr double kMaxSeconds = 86400.0;
    static constexpr int kMaxTouchId = 31;
    static constexpr double kDefaultSettleSeconds = 10.0;
    static constexpr long kMaxFileSize = 16L << 20;

    // False at the first line it cannot read, with "<source>:<line>: <reason>" in `error`; `out` is
    // then left as it was.
    static bool parse(const std::string& text, const std::string& source, std::vector<ScenarioCommand>& out,
                      std::string& error);
    static bool parseFile(const std::string& path, std::vector<ScenarioCommand>& out, std::string& error);

    // One line; false with the reason (no position) in `error`. `skip` is set for blank and comment lines.
    static bool parseLine(const std::string& line, ScenarioCommand& out, bool& skip, std::string& error);
};
