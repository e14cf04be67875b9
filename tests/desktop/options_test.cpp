/*
 * Checks how the runner's command line becomes a RunnerOptions value, and which command lines are
 * refused with what message. Parsing fills an options object passed in by the caller and reports
 * failure through its return value and an error string. A refused command line must leave the
 * caller's options as they were.
 */
#include "tarvelo/RunnerOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RunnerOptions, DefaultsAndEveryOption) {
    RunnerOptions o;
    std::string error;
    // An empty argument list is valid and leaves the defaults, so --headless is the option that
    // brings in the need for a script.
    ASSERT_TRUE(RunnerOptions::parse({}, o, error)) << error;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.windowWidth, 1365);
    EXPECT_EQ(o.windowHeight, 768);
    EXPECT_EQ(o.language, "es");
    EXPECT_EQ(o.requestLimit, 0);

    // Values come both as a separate argument and after "=", since both spellings must work.
    // --open may be repeated, and its screens keep the order given.
    ASSERT_TRUE(RunnerOptions::parse(
        {"--headless", "--window", "800x600", "--data", "/tmp/d", "--resources=/r", "--settings", "s.json",
         "--language", "pt", "--script", "a.scn", "--host-log", "h.log", "--document", "levels/x.plhs",
         "--open", "login", "--open=comics-gallery"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourcesDir, "/r");
    EXPECT_EQ(o.settingsFile, "s.json");
    EXPECT_EQ(o.language, "pt");
    EXPECT_EQ(o.scriptFile, "a.scn");
    EXPECT_EQ(o.hostLogFile, "h.log");
    EXPECT_EQ(o.documentPath, "levels/x.plhs");
    EXPECT_EQ(o.openScreens, (std::vector<std::string>{"login", "comics-gallery"}));
    ASSERT_TRUE(RunnerOptions::parse({"--request-limit", "3"}, o, error)) << error;
    EXPECT_EQ(o.requestLimit, 3);
}

TEST(RunnerOptions, RefusesWhatCannotRun) {
    // Each reason is a part of the message, not the whole, so wording around it may change. The
    // "--headless=yes" row also gives a script, so that its value is the one thing wrong with it.
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"script.scn"}, "unknown option 'script.scn'"},
        {{"--window"}, "--window needs a value"},
        {{"--window", "800"}, "WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "WIDTHxHEIGHT"},
        {{"--window", "800x99999"}, "WIDTHxHEIGHT"},
        {{"--window", "-8x6"}, "WIDTHxHEIGHT"},
        {{"--language", "fr"}, "es, pt or en"},
        {{"--data"}, "--data needs a value"},
        {{"--data="}, "--data needs a non-empty value"},
        {{"--headless=yes", "--script", "a"}, "--headless takes no value"},
        {{"--headless"}, "--headless needs --script"},
        {{"--open"}, "--open needs a value"},
        {{"--open", "Login"}, "--open wants a screen identifier (home, login, comics-gallery,"},
        {{"--open", "comics_gallery"}, "not 'comics_gallery'"},
        {{"--request-limit", "0"}, "--request-limit wants whole seconds from 1 to 3600, not '0'"},
        {{"--request-limit=1.5"}, "not '1.5'"},
        {{"--request-limit", "9999"}, "not '9999'"},
    };
    for (const auto& t : cases) {
        RunnerOptions o;
        // A marker value: if a failed parse wrote into the caller's options, even just defaults,
        // it would be lost.
        o.dataDir = "kept";
        std::string error;
        EXPECT_FALSE(RunnerOptions::parse(t.args, o, error)) << t.args[0];
        EXPECT_NE(error.find(t.reason), std::string::npos) << t.args[0] << " -> " << error;
        EXPECT_EQ(o.dataDir, "kept");
    }
}

}  // namespace
