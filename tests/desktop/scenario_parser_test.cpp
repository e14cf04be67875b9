/*
 * Checks how scenario text becomes commands, first line by line and then for whole texts and
 * files. parseLine fills one command, or sets a skip flag when the line holds none, and explains a
 * refusal without naming a place. parse and parseFile go through a whole script, put the file name
 * and line number in front of the first error and leave the caller's list alone when they fail.
 */
#include "tarvelo/ScenarioParser.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScenarioCommand::Kind;

// Parses a line that must be valid and hold a command. The skip flag starts as true, so the check
// below proves that parseLine cleared it rather than left it untouched.
ScenarioCommand parseOne(const std::string& line) {
    ScenarioCommand c;
    bool skip = true;
    std::string error;
    EXPECT_TRUE(ScenarioParser::parseLine(line, c, skip, error)) << line << ": " << error;
    EXPECT_FALSE(skip) << line;
    return c;
}

TEST(ScenarioParser, ReadsEveryCommand) {
    // The full expected result of a line. Fields that a command does not use are expected at their
    // empty or zero values, which catches a parser that fills the wrong one.
    struct Case {
        std::string line;
        Kind kind;
        std::vector<double> points;
        double seconds;
        std::string word;
        std::vector<std::string> args;
    };
    // Several rows pin where a comment or an argument ends. A "#" starts a comment after blanks,
    // but not inside quotes or inside the JSON argument of a host call. That JSON stays one
    // argument despite the blanks in it, and loses just the blanks after it. Quotes around a file
    // name or a host argument are removed.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, {}, 1.5, "", {}},
        {"settle", Kind::Settle, {}, ScenarioParser::kDefaultSettleSeconds, "", {}},
        {"  settle 3  # at most", Kind::Settle, {}, 3, "", {}},
        {"tap 10 20.5", Kind::Tap, {10, 20.5}, 0, "", {}},
        {"down 1 2", Kind::Down, {1, 2}, 0, "", {}},
        {"move 3 4", Kind::Move, {3, 4}, 0, "", {}},
        {"up 5 6", Kind::Up, {5, 6}, 0, "", {}},
        {"drag 0 0 100 50 0.25", Kind::Drag, {0, 0, 100, 50}, 0.25, "", {}},
        {"text \"say \\\"hola\\\" # not a comment\"", Kind::Text, {}, 0, "say \"hola\" # not a comment", {}},
        {"text \"\"", Kind::Text, {}, 0, "", {}},
        {"done", Kind::Done, {}, 0, "", {}},
        {"host nativeOnEndLoad true", Kind::Host, {}, 0, "nativeOnEndLoad", {"true"}},
        {"host nativeOnCompassUpdate 90", Kind::Host, {}, 0, "nativeOnCompassUpdate", {"90"}},
        {"host nativeOnNativeCall gameOver {\"params\": {\"score\": \"#10\"}}  ",
         Kind::Host,
         {},
         0,
         "nativeOnNativeCall",
         {"gameOver", "{\"params\": {\"score\": \"#10\"}}"}},
        {"host NativeWebView.nativeOnBeginLoad", Kind::Host, {}, 0, "NativeWebView.nativeOnBeginLoad", {}},
        {"host nativeOnMetadataReceived \"Song - Band\"",
         Kind::Host,
         {},
         0,
         "nativeOnMetadataReceived",
         {"Song - Band"}},
        {"screenshot \"out/a b.png\"", Kind::Screenshot, {}, 0, "out/a b.png", {}},
        {"dump scene.json", Kind::Dump, {}, 0, "scene.json", {}},
        {"open avatar-editor", Kind::Open, {}, 0, "avatar-editor", {}},
        {"quit", Kind::Quit, {}, 0, "", {}},
    };
    for (const Case& t : cases) {
        const ScenarioCommand c = parseOne(t.line);
        EXPECT_EQ(c.kind, t.kind) << t.line;
        EXPECT_EQ(c.points, t.points) << t.line;
        EXPECT_DOUBLE_EQ(c.seconds, t.seconds) << t.line;
        EXPECT_EQ(c.word, t.word) << t.line;
        EXPECT_EQ(c.args, t.args) << t.line;
    }
}

TEST(ScenarioParser, ReadsTouchesAndKeys) {
    // The first number is the finger and not a coordinate, so it goes to touchId and leaves two
    // values in points.
    ScenarioCommand c = parseOne("touch move 3 40 50");
    EXPECT_EQ(c.kind, Kind::Touch);
    EXPECT_EQ(c.phase, ScenarioCommand::TouchPhase::Move);
    EXPECT_EQ(c.touchId, 3);
    EXPECT_EQ(c.points, (std::vector<double>{40, 50}));
    EXPECT_EQ(parseOne("key back").key, ScenarioCommand::Key::Back);
    EXPECT_EQ(parseOne("key background").key, ScenarioCommand::Key::Background);
    EXPECT_EQ(parseOne("key foreground").key, ScenarioCommand::Key::Foreground);
}

TEST(ScenarioParser, RefusesLinesItCannotRead) {
    // Each reason is a fragment that has to occur in the message. Apart from wrong counts of
    // arguments, the rows cover values that number parsing often lets through: "nan", "inf", "1s"
    // with trailing letters, and the finger IDs -1, 32 and 1.5.
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {"tapp 1 2", "unknown command 'tapp'"},
        {"\"wait\" 1", "unknown command"},
        {"wait", "wait takes one number"},
        {"wait 1 2", "wait takes one number"},
        {"wait -1", "between 0 and"},
        {"wait 1e9", "between 0 and"},
        {"wait nan", "must be a number"},
        {"wait 1s", "must be a number, not '1s'"},
        {"settle 1 2", "at most one number"},
        {"tap 10", "a point"},
        {"tap x 10", "X must be a number"},
        {"tap 10 inf", "Y must be a number"},
        {"drag 0 0 1 1", "two points and seconds"},
        {"touch press 0 1 1", "touch phase must be down, move or up"},
        {"touch down -1 1 1", "finger ID must be a whole number"},
        {"touch down 32 1 1", "finger ID must be a whole number"},
        {"touch down 1.5 1 1", "finger ID must be a whole number"},
        {"key home", "key must be back, background or foreground"},
        {"key", "one key"},
        {"text hola", "text in double quotes"},
        {"text \"a\" \"b\"", "text in double quotes"},
        {"text \"open", "quoted text is not closed"},
        {"text \"a\"b", "a blank must follow the closing quote"},
        {"text \"\\q\"", "unknown escape"},
        {"done now", "done takes nothing"},
        {"host", "host takes a callback name"},
        {"host na;me", "host takes a callback name"},
        {"screenshot", "screenshot takes one file"},
        {"screenshot a b", "screenshot takes one file"},
        {"dump", "dump takes one file"},
        {"quit 1", "quit takes nothing"},
        {"open", "open takes one screen identifier"},
        {"open login home", "open takes one screen identifier"},
        {"open lobby", "'lobby' is not a screen identifier (home, login,"},
    };
    for (const auto& t : cases) {
        ScenarioCommand c;
        // Starts as false, so that a refused line is told by the return value alone.
        bool skip = false;
        std::string error;
        EXPECT_FALSE(ScenarioParser::parseLine(t.line, c, skip, error)) << t.line;
        EXPECT_NE(error.find(t.reason), std::string::npos) << t.line << " -> " << error;
    }
}

TEST(ScenarioParser, NamesTheFileAndLineOfTheFirstBadLine) {
    // Starts with one element, so that the size check after the failed parse can tell an untouched
    // list from a cleared one, or from one holding the valid "wait 1".
    std::vector<ScenarioCommand> out(1);
    std::string error;
    EXPECT_FALSE(ScenarioParser::parse("# start\nwait 1\n\ntap 1 two\nquit\n", "demo.scn", out, error));
    EXPECT_EQ(error, "demo.scn:4: Y must be a number, not 'two'");
    EXPECT_EQ(out.size(), 1u);  // left as it was

    // Windows line ends must work as well; a carriage return left in place would spoil the number
    // in "wait 1" or make the empty line look like a command.
    ASSERT_TRUE(
        ScenarioParser::parse("# start\r\nwait 1\r\n\r\n   # indented\ntap 1 2\r\n", "ok.scn", out, error));
    ASSERT_EQ(out.size(), 2u);
    // The old element is gone: a successful parse replaces the list instead of adding to it.
    EXPECT_EQ(out[0].line, 2);
    EXPECT_EQ(out[1].line, 5);

    // The length is given because a string built from the bare literal would end at the NUL. The
    // 15 characters are 7 for "wait 1" with its line end and 8 for the second line with the NUL in
    // it.
    EXPECT_FALSE(ScenarioParser::parse(std::string("wait 1\nwa\0it 1\n", 15), "nul.scn", out, error));
    EXPECT_EQ(error, "nul.scn:2: the line holds a NUL byte");

    // One path does not exist and the other is a folder, which may well open but cannot be read as
    // text. Neither has a line to blame, so the message names just the path.
    for (const char* path : {"/nonexistent/dir/x.scn", "/tmp"}) {
        // Cleared so that the message of the round before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(ScenarioParser::parseFile(path, out, error)) << path;
        EXPECT_EQ(error, std::string(path) + ": cannot read the scenario");
    }
}

}  // namespace
