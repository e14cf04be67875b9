/*
 * Turns scenario text into a list of checked ScenarioCommands. parseFile loads the file and hands
 * its text to parse, which goes line by line through parseLine and puts the source and line number
 * before each error. parseLine splits a line into words, looks up the command, and checks the
 * number and form of its arguments. Whether a point lies in the window is left to the run, as the
 * window size isn't known here. Results reach the caller when all checks have passed.
 */
#include "tarvelo/ScenarioParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/ScreenIds.h"
#include "tarvelo/RunnerOptions.h"

namespace {

using Kind = ScenarioCommand::Kind;

// A word without its quotes or escapes. `quoted` keeps the difference between "5" in quotes and a
// bare 5, which the checks below need: numbers and command names must be bare, the argument of
// `text` must be quoted.
struct Word {
    std::string text;
    bool quoted = false;
};

// The carriage return counts as a blank, so lines from a file with CRLF endings read the same as
// those with LF.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words; in `host` arguments a word starting with '{' or '[' takes the rest of the line.
bool split(const std::string& line, std::vector<Word>& words, std::string& error) {
    size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        // Tested at the start of a word alone: in `tap 10 20 # here` the comment is dropped, while
        // `tap 10 20#` yields the word "20#", which later fails as a number.
        if (i >= line.size() || line[i] == '#') {
            return true;
        }
        // After the command and the callback name, `host` arguments may be JSON.
        const bool jsonAllowed = words.size() >= 2 && !words[0].quoted && words[0].text == "host";
        // The rest of the line becomes one word, with its blanks, quotes and '#' untouched: `host
        // cb {"a": 1} # x` has the single argument `{"a": 1} # x`. A comment therefore can't
        // follow a JSON argument.
        if (jsonAllowed && (line[i] == '{' || line[i] == '[')) {
            size_t end = line.size();
            // Drops trailing blanks, including the '\r' of a CRLF line. The loop can't run past
            // `i`, because the character there is a bracket.
            while (end > i && isBlank(line[end - 1])) {
                --end;
            }
            words.push_back({line.substr(i, end - i), false});
            return true;
        }
        if (line[i] == '"') {
            Word w;
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is consumed here, so \" doesn't end the text. A
                // backslash as the last character of the line leaves `closed` false and is
                // reported as unclosed text.
                if (c == '\\') {
                    if (i >= line.size()) {
                        break;
                    }
                    const char e = line[i++];
                    switch (e) {
                        case '"':
                            w.text += '"';
                            break;
                        case '\\':
                            w.text += '\\';
                            break;
                        case 'n':
                            w.text += '\n';
                            break;
                        case 't':
                            w.text += '\t';
                            break;
                        default:
                            error = std::string("unknown escape \\") + e + " in quoted text";
                            return false;
                    }
                } else {
                    w.text += c;
                }
            }
            if (!closed) {
                error = "quoted text is not closed";
                return false;
            }
            // Refuses `"a"b` instead of reading it as two words or gluing the parts together.
            if (i < line.size() && !isBlank(line[i])) {
                error = "a blank must follow the closing quote";
                return false;
            }
            words.push_back(std::move(w));
            continue;
        }
        size_t start = i;
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
        words.push_back({line.substr(start, i - start), false});
    }
}

// Reads a whole bare word as a finite number. `out` is written on success alone.
bool number(const Word& w, const char* what, double& out, std::string& error) {
    const char* s = w.text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it, so an older value would make a good
    // number fail.
    errno = 0;
    const double v = w.quoted || w.text.empty() ? NAN : std::strtod(s, &end);
    // The order matters: for a quoted or empty word strtod wasn't called and `end` is still null,
    // so those tests must come before `*end`. The rest refuses "1e999" (range error), "5s" (stops
    // at the 's') and "inf" or "nan" (not finite).
    if (w.quoted || w.text.empty() || errno != 0 || *end != '\0' || !std::isfinite(v)) {
        error = std::string(what) + " must be a number, not '" + w.text + "'";
        return false;
    }
    out = v;
    return true;
}

// Both limits are allowed, 0 included. On a range error `out` already holds the refused value,
// which does no harm because parseLine then drops its whole command.
bool seconds(const Word& w, double& out, std::string& error) {
    if (!number(w, "seconds", out, error)) {
        return false;
    }
    if (out < 0.0 || out > ScenarioParser::kMaxSeconds) {
        error = "seconds must be between 0 and " +
                std::to_string(static_cast<int>(ScenarioParser::kMaxSeconds)) + ", not '" + w.text + "'";
        return false;
    }
    return true;
}

// Appends `count` numbers starting at word `from`, in the order x, y, x, y; `k % 2` picks the name
// for the message, so the third number of a drag is reported as X again. The caller must have
// checked the word count first. Negative values pass here.
bool coordinates(const std::vector<Word>& words, size_t from, size_t count, ScenarioCommand& out,
                 std::string& error) {
    static const char* kNames[] = {"X", "Y"};
    for (size_t k = 0; k < count; ++k) {
        double v = 0.0;
        if (!number(words[from + k], kNames[k % 2], v, error)) {
            return false;
        }
        out.points.push_back(v);
    }
    return true;
}

}  // namespace

bool ScenarioParser::parseLine(const std::string& line, ScenarioCommand& out, bool& skip,
                               std::string& error) {
    skip = false;
    std::vector<Word> words;
    if (!split(line, words, error)) {
        return false;
    }
    if (words.empty()) {
        skip = true;
        return true;
    }
    static const std::map<std::string, Kind> kKinds = {
        {"wait", Kind::Wait}, {"settle", Kind::Settle}, {"realtime", Kind::Realtime},
        {"tap", Kind::Tap},   {"down", Kind::Down},     {"move", Kind::Move},
        {"up", Kind::Up},     {"drag", Kind::Drag},     {"touch", Kind::Touch},
        {"key", Kind::Key},   {"text", Kind::Text},     {"done", Kind::Done},
        {"host", Kind::Host}, {"open", Kind::Open},     {"screenshot", Kind::Screenshot},
        {"dump", Kind::Dump}, {"quit", Kind::Quit},
    };
    const std::string& name = words[0].text;
    // A quoted first word is never a command, so `"wait" 5` is reported as unknown.
    auto it = words[0].quoted ? kKinds.end() : kKinds.find(name);
    if (it == kKinds.end()) {
        error = "unknown command '" + name + "'";
        return false;
    }
    ScenarioCommand c;
    c.kind = it->second;
    const size_t given = words.size() - 1;
    // Counts the arguments without the command word. Each case runs this, or its own test of
    // `given`, before touching words[1] and beyond; the || chains rely on that order to stay
    // inside the vector.
    auto arity = [&](size_t want, const char* form) {
        if (given != want) {
            error = name + " takes " + form;
            return false;
        }
        return true;
    };
    switch (c.kind) {
        case Kind::Wait:
            if (!arity(1, "one number of seconds: wait S") || !seconds(words[1], c.seconds, error)) {
                return false;
            }
            break;
        case Kind::Realtime:
            if (!arity(1, "one number of seconds: realtime S") || !seconds(words[1], c.seconds, error)) {
                return false;
            }
            break;
        case Kind::Settle:
            // The default stands when no number is given; a given one overwrites it.
            c.seconds = kDefaultSettleSeconds;
            if (given > 1) {
                error = "settle takes at most one number of seconds: settle [S]";
                return false;
            }
            if (given == 1 && !seconds(words[1], c.seconds, error)) {
                return false;
            }
            break;
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (!arity(2, "a point: X Y") || !coordinates(words, 1, 2, c, error)) {
                return false;
            }
            break;
        // The four coordinates are words 1 to 4 and the seconds word 5, so `drag 10 10 200 10 0.5`
        // gives the points 10, 10, 200, 10 and 0.5 seconds.
        case Kind::Drag:
            if (!arity(5, "two points and seconds: drag X1 Y1 X2 Y2 S") ||
                !coordinates(words, 1, 4, c, error) || !seconds(words[5], c.seconds, error)) {
                return false;
            }
            break;
        case Kind::Touch: {
            if (!arity(4, "a phase, a finger and a point: touch down|move|up ID X Y")) {
                return false;
            }
            static const std::map<std::string, ScenarioCommand::TouchPhase> kPhases = {
                {"down", ScenarioCommand::TouchPhase::Down},
                {"move", ScenarioCommand::TouchPhase::Move},
                {"up", ScenarioCommand::TouchPhase::Up}};
            auto p = kPhases.find(words[1].text);
            if (p == kPhases.end()) {
                error = "touch phase must be down, move or up, not '" + words[1].text + "'";
                return false;
            }
            c.phase = p->second;
            const std::string& id = words[2].text;
            // Digits alone and at most two of them, tested before std::stoi, which throws on text
            // it can't convert or that overflows. "07" gives finger 7, and "32" fails the limit.
            if (id.empty() || id.size() > 2 || id.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(id) > kMaxTouchId) {
                error = "finger ID must be a whole number from 0 to " + std::to_string(kMaxTouchId) +
                        ", not '" + id + "'";
                return false;
            }
            c.touchId = std::stoi(id);
            if (!coordinates(words, 3, 2, c, error)) {
                return false;
            }
            break;
        }
        case Kind::Key: {
            static const std::map<std::string, ScenarioCommand::Key> kKeys = {
                {"back", ScenarioCommand::Key::Back},
                {"background", ScenarioCommand::Key::Background},
                {"foreground", ScenarioCommand::Key::Foreground}};
            if (!arity(1, "one key: back, background or foreground")) {
                return false;
            }
            auto k = kKeys.find(words[1].text);
            if (k == kKeys.end()) {
                error = "key must be back, background or foreground, not '" + words[1].text + "'";
                return false;
            }
            c.key = k->second;
            break;
        }
        case Kind::Text:
            // Quotes are required even for a single word, so forgotten ones are reported instead
            // of sending part of a text. An empty pair of quotes is accepted.
            if (given != 1 || !words[1].quoted) {
                error = "text takes one text in double quotes: text \"...\"";
                return false;
            }
            c.word = words[1].text;
            break;
        case Kind::Host:
            // The name must be bare and made of letters, digits, '_' and '.', which also catches a
            // JSON value given where the name belongs.
            if (given < 1 || words[1].quoted ||
                words[1].text.find_first_not_of(
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.") !=
                    std::string::npos) {
                error = "host takes a callback name and its arguments: host NAME [ARGS...]";
                return false;
            }
            c.word = words[1].text;
            // The quoted flag is dropped here: `host cb 5` and `host cb "5"` pass the same
            // argument.
            for (size_t k = 2; k < words.size(); ++k) {
                c.args.push_back(words[k].text);
            }
            break;
        case Kind::Open: {
            ScreenId id;
            if (!arity(1, "one screen identifier: open ID")) {
                return false;
            }
            if (!ScreenIds::fromName(words[1].text, id)) {
                error = "open: '" + words[1].text + "' is not a screen identifier (" +
                        RunnerOptions::screenNames() + ")";
                return false;
            }
            c.word = words[1].text;
            break;
        }
        case Kind::Screenshot:
        case Kind::Dump:
            // A wrong count has its message from arity. An empty name in quotes passes the count
            // and gets its message below, which is why `error` is expected to be empty on entry.
            if (!arity(1, "one file") || words[1].text.empty()) {
                if (error.empty()) {
                    error = name + " takes one file";
                }
                return false;
            }
            c.word = words[1].text;
            break;
        case Kind::Done:
        case Kind::Quit:
            if (!arity(0, "nothing")) {
                return false;
            }
            break;
    }
    // The one place `out` is written, so a refused or skipped line leaves it untouched.
    out = std::move(c);
    return true;
}

bool ScenarioParser::parse(const std::string& text, const std::string& source,
                           std::vector<ScenarioCommand>& out, std::string& error) {
    std::vector<ScenarioCommand> commands;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts every line, skipped ones too, so positions in messages match the file.
        ++number;
        // number reads through c_str() and takes a NUL for the end of the word, so "1", a NUL and
        // more text would pass as 1.
        if (line.find('\0') != std::string::npos) {
            error = source + ":" + std::to_string(number) + ": the line holds a NUL byte";
            return false;
        }
        ScenarioCommand c;
        bool skip = false;
        std::string why;
        if (!parseLine(line, c, skip, why)) {
            error = source + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (!skip) {
            c.line = number;
            commands.push_back(std::move(c));
        }
    }
    out = std::move(commands);
    return true;
}

bool ScenarioParser::parseFile(const std::string& path, std::vector<ScenarioCommand>& out,
                               std::string& error) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // The error code overload doesn't throw on file system errors. The test for a regular file is
    // needed as well, since some platforms let a stream open a directory.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        error = path + ": cannot read the scenario";
        return false;
    }
    // The size is taken before reading, so an oversized file isn't loaded first. A file of exactly
    // kMaxFileSize bytes is still accepted.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > kMaxFileSize) {
        error = path + ": the scenario is larger than " + std::to_string(kMaxFileSize / (1 << 20)) + " MB";
        return false;
    }
    in.seekg(0, std::ios::beg);
    // An empty file gives empty text here, and parse then succeeds with no commands.
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, out, error);
}
