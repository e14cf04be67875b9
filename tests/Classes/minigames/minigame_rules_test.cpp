/*
 * Checks the rules that turn a game page's texts and numbers into gems, sound files, page
 * addresses and view sizes. Most are tables of cases run through one parameterized test each, so a
 * new edge case is a new row. The values chain as in a real call: a score text becomes a number,
 * the game's ratio turns it into gems, and the gems add to a capped total. The last test replays
 * the stored fuzz inputs through the same rules.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Classes/minigames/fuzz/FeedMinigameCall.h"
#include "engine/Ptr.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameRules.h"
#include "support/FuzzCorpus.h"

namespace {

struct ScoreCase {
    const char* text;
    uint64_t score;
};

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, OnlyADecimalIntegerCountsAndABadOneIsZero) {
    EXPECT_EQ(MinigameRules::parseScore(GetParam().text), GetParam().score) << GetParam().text;
}

// The whole text must be digits, so a sign, a space, a fraction, an exponent or trailing letters
// make it 0, while leading zeros are harmless. A number too large for 64 bits stays at the maximum
// instead of wrapping: the 23-digit row gives the same score as the largest exact one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTest,
    ::testing::Values(ScoreCase{"1399", 1399}, ScoreCase{"0", 0}, ScoreCase{"007", 7}, ScoreCase{"", 0},
                      ScoreCase{"-5", 0}, ScoreCase{"12.5", 0}, ScoreCase{"1e9", 0}, ScoreCase{" 12", 0},
                      ScoreCase{"12abc", 0}, ScoreCase{"+3", 0}, ScoreCase{"NaN", 0},
                      ScoreCase{"18446744073709551615", std::numeric_limits<uint64_t>::max()},
                      ScoreCase{"99999999999999999999999", std::numeric_limits<uint64_t>::max()}));

struct GemsCase {
    uint64_t score;
    const char* game;
    unsigned gems;
};

class GemsTest : public ::testing::TestWithParam<GemsCase> {};

// The ratio is taken from the game itself, so the table guards the ratio of each game as well as
// the rounding.
TEST_P(GemsTest, GemsAreTheFloorOfTheScoreTimesTheSinglePrecisionRatio) {
    eng::Ptr<Minigame> game(Minigame::create(GetParam().game));
    ASSERT_TRUE(game);
    EXPECT_EQ(MinigameRules::gemsFor(GetParam().score, game->getScoreToGemsRatio()), GetParam().gems)
        << GetParam().score << " in " << GetParam().game;
}

// The rows sit on both sides of a step: for snowball 699 gives 0, 1399 gives 1 and 1400 gives 2.
// Scores right on a step, such as 30 for jumprope, matter because a ratio rounded slightly low
// could lose the gem. The largest score must end at the cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, GemsTest,
    ::testing::Values(GemsCase{1399, "snowball", 1}, GemsCase{699, "snowball", 0},
                      GemsCase{1400, "snowball", 2}, GemsCase{100, "picnic", 1}, GemsCase{99, "balloon", 0},
                      GemsCase{1000, "balloon", 10}, GemsCase{30, "jumprope", 1}, GemsCase{29, "jumprope", 0},
                      GemsCase{150, "climbing", 1}, GemsCase{10, "whackacat", 1}, GemsCase{0, "whackacat", 0},
                      GemsCase{std::numeric_limits<uint64_t>::max(), "whackacat", MinigameRules::kMaxGems}));

TEST(MinigameRulesTest, APlaysTotalStopsAtTheLimitInsteadOfWrappingAround) {
    EXPECT_EQ(MinigameRules::addToTotal(2, 3), 5u);
    // One below the limit plus 5 would pass it by 4, so the sum is held at the limit.
    EXPECT_EQ(MinigameRules::addToTotal(MinigameRules::kMaxGems - 1, 5), MinigameRules::kMaxGems);
    EXPECT_EQ(MinigameRules::addToTotal(MinigameRules::kMaxGems, MinigameRules::kMaxGems),
              MinigameRules::kMaxGems);
}

struct SoundCase {
    // A std::string and not a plain pointer, because one case has a zero byte in the middle that
    // would otherwise cut the path short.
    std::string path;
    const char* file;  // "" when refused
};

class SoundFileTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFileTest, ASoundIsAFileOfTheGamesFolderAndNothingElse) {
    // Starts with leftover text, so a refused path must also clear the output. An empty expected
    // file stands for a refusal in both checks.
    std::string file = "stale";
    const bool ok = MinigameRules::soundFile("minigames/balloon_116", GetParam().path, file);
    EXPECT_EQ(ok, *GetParam().file != '\0') << GetParam().path;
    EXPECT_EQ(file, GetParam().file) << GetParam().path;
}

// A leading ./ is dropped before the path is judged, so .//etc/passwd turns into an absolute path
// and is refused. Two dots count only as a whole path segment: a..b.wav passes, sounds/.. does
// not. The explicit length of 10 keeps the zero byte and the .txt behind it.
INSTANTIATE_TEST_SUITE_P(Cases, SoundFileTest,
                         ::testing::Values(SoundCase{"./sounds/a.mp3", "minigames/balloon_116/sounds/a.mp3"},
                                           SoundCase{"sounds/a.mp3", "minigames/balloon_116/sounds/a.mp3"},
                                           SoundCase{"a..b.wav", "minigames/balloon_116/a..b.wav"},
                                           SoundCase{"", ""}, SoundCase{"./", ""},
                                           SoundCase{"/etc/passwd", ""}, SoundCase{".//etc/passwd", ""},
                                           SoundCase{"../manduque_102/sounds/music.wav", ""},
                                           SoundCase{"sounds/../../x.wav", ""}, SoundCase{"sounds/..", ""},
                                           SoundCase{"sounds\\a.mp3", ""},
                                           SoundCase{std::string("a.mp3\0.txt", 10), ""}));

// The comparison is exact, so capitals and longer texts such as 11 do not loop.
TEST(MinigameRulesTest, OnlyTrueOrOneLoops) {
    EXPECT_TRUE(MinigameRules::isLooping("true"));
    EXPECT_TRUE(MinigameRules::isLooping("1"));
    for (const char* other : {"yes", "TRUE", "0", "false", "", "11"}) {
        EXPECT_FALSE(MinigameRules::isLooping(other)) << other;
    }
}

struct AddressCase {
    eng::Device::Lang language;
    float w, h;
    bool fullscreen;
    const char* address;
};

class PageAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PageAddressTest, TheAddressCarriesTheLanguageAndTheIntegerPixelSize) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(MinigameRules::pageAddress("assets/minigames/x/index.html", c.language, eng::Sz(c.w, c.h),
                                         c.fullscreen),
              c.address);
}

// Full screen cuts off the fractions: 1365.9 becomes 1365. A windowed game first loses 80 in width
// and 50 in height, so 1270 gives 1190 and 761.98 gives 711. At 60 by 40 both would fall below
// zero, so the address carries 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageAddressTest,
    ::testing::Values(AddressCase{eng::Device::Lang::Spanish, 1365.9f, 768.4f, true,
                                  "assets/minigames/x/index.html?lang=es&width=1365&height=768"},
                      AddressCase{eng::Device::Lang::Portuguese, 1270.f, 761.98f, false,
                                  "assets/minigames/x/index.html?lang=pt&width=1190&height=711"},
                      AddressCase{eng::Device::Lang::English, 1024.f, 768.f, true,
                                  "assets/minigames/x/index.html?lang=en&width=1024&height=768"},
                      AddressCase{eng::Device::Lang::Spanish, 60.f, 40.f, false,
                                  "assets/minigames/x/index.html?lang=es&width=0&height=0"}));

TEST(MinigameRulesTest, AWindowedGameKeepsItsProportionInsideTheWindowLessTenPoints) {
    // 790 x 1.6667 is wider than 1270: the width limits it.
    const eng::Sz wide = MinigameRules::viewSize(eng::Sz(1280.f, 800.f), false);
    EXPECT_FLOAT_EQ(wide.w, 1270.f);
    EXPECT_NEAR(wide.h, 762.f, 0.05f);
    const eng::Sz square = MinigameRules::viewSize(eng::Sz(1024.f, 768.f), false);
    EXPECT_FLOAT_EQ(square.w, 1014.f);
    EXPECT_NEAR(square.h, 608.4f, 0.05f);
    // Here the height is the limit: the window less ten is 1355 by 758, and 758 x 1.6667 = 1263.36
    // still fits in the width. At 1024 by 768 the width limits again, 1014 / 1.6667 = 608.4.
    const eng::Sz tall = MinigameRules::viewSize(eng::Sz(1365.f, 768.f), false);
    EXPECT_FLOAT_EQ(tall.h, 758.f);
    EXPECT_NEAR(tall.w, 1263.36f, 0.05f);
    EXPECT_FLOAT_EQ(MinigameRules::viewSize(eng::Sz(1280.f, 800.f), true).w, 1280.f);
}

TEST(MinigameTest, TheMenusGamesInOrderWithTheirFoldersNamesAndRatios) {
    const char* keys[] = {"picnic", "balloon", "jumprope", "snowball", "climbing", "whackacat"};
    ASSERT_EQ(Minigame::menu().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(Minigame::menu()[i].key, keys[i]);
    }
    eng::Ptr<Minigame> whack(Minigame::create("whackacat"));
    ASSERT_TRUE(whack);
    // The key, the name and the folder are separate strings, and the name is spelled differently
    // from the key, so one cannot be derived from another.
    EXPECT_EQ(whack->getName(), "whacacat");
    EXPECT_EQ(whack->getIndexPath(), "minigames/whackacat_137/index.html");
    EXPECT_FALSE(whack->supportsFullscreen());
    eng::Ptr<Minigame> picnic(Minigame::create("picnic"));
    EXPECT_TRUE(picnic->supportsFullscreen());
    // Without a remote page the debug mode keeps the packaged one.
    EXPECT_EQ(picnic->getDebugURL(), "");
    // An unknown key gives null, so callers have to check the result.
    EXPECT_EQ(Minigame::create("chess"), nullptr);
}

// The minimum count makes the test fail if the folder is missing or empty, instead of passing with
// nothing read. A broken rule traps inside the feed function and ends the whole test program.
TEST(FuzzCorpus, MinigameCallSeedsAndPastFindingsAreReadWithoutFailing) {
    EXPECT_GE(fuzzsupport::feedCorpus(std::string(FUZZ_DIR) + "/minigame_call", &feedMinigameCall), 7u);
}

}  // namespace
