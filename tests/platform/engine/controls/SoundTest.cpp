/*
 * Tests music and effect playback through SDL's dummy audio driver, so no real sound hardware is
 * needed. Each test gets a temporary folder with one valid WAV and one file that is not audio, and
 * the file lookup is pointed at it. The player is a single shared object that logs accepted
 * operations as events, which the tests compare with their calls. The log is cleared before each
 * test and the player is shut down afterwards.
 */
#include "engine/Files.h"
#include "engine/controls/Sound.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace controls_test {
namespace {

namespace fs = std::filesystem;
using eng::Sound;

// A short mono 16-bit WAV of silence.
void writeWav(const fs::path& path) {
    // 2205 samples at 22050 per second last a tenth of a second, and at two bytes each take 4410
    // bytes.
    const uint32_t rate = 22050, samples = 2205, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // the sample data.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of two-byte samples.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        root = fs::temp_directory_path() / ("controls_sound_" + std::to_string(getpid()));
        fs::create_directories(root / "sounds");
        writeWav(root / "sounds" / "a.wav");
        std::ofstream(root / "sounds" / "broken.wav") << "not audio";
        eng::Files::instance()->setPackageRoot(root.string());
        eng::Files::instance()->setSearchPaths({});
        Sound::instance()->clearEvents();
    }
    void TearDown() override {
        // Shutting down lets the next test start with whichever driver it names in the
        // environment.
        Sound::instance()->shutdown();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(SoundTest, EveryCallSucceedsHeadless) {
    Sound* s = Sound::instance();
    EXPECT_TRUE(s->hasDevice()) << "the dummy driver stands in for a device";
    EXPECT_TRUE(s->playMusic("sounds/a.wav", true));
    EXPECT_TRUE(s->musicPlaying());
    s->pauseMusic();
    EXPECT_TRUE(s->musicPaused());
    s->resumeMusic();
    EXPECT_FALSE(s->musicPaused());
    int id = s->playEffect("sounds/a.wav", false, 1.5f, -0.5f, 0.8f);
    EXPECT_GT(id, 0);
    // Ids grow with each effect, so a second play of the same file can be told apart from the
    // first.
    EXPECT_GT(s->playEffect("sounds/a.wav", true), id);
    s->pauseEffects();
    s->resumeEffects();
    s->stopEffects();
    s->stopMusic(true);
    EXPECT_FALSE(s->musicPlaying());
    s->unloadEffect("sounds/a.wav");

    std::vector<Sound::Event> ev = s->events();
    // Nine covers two plays of effects and seven music or effect controls. State queries and the
    // final unload add nothing to the log.
    ASSERT_EQ(ev.size(), 9u);
    EXPECT_EQ(ev[0].op, Sound::Op::PlayMusic);
    EXPECT_TRUE(ev[0].loop);
    EXPECT_EQ(ev[3].op, Sound::Op::PlayEffect);
    EXPECT_EQ(ev[3].path, "sounds/a.wav");
    EXPECT_FLOAT_EQ(ev[3].pitch, 1.5f);
    EXPECT_FLOAT_EQ(ev[3].pan, -0.5f);
    EXPECT_FLOAT_EQ(ev[3].gain, 0.8f);
    EXPECT_EQ(ev[8].op, Sound::Op::StopMusic);
}

TEST_F(SoundTest, MissingOrBrokenFilesFailAndKeepTheMusic) {
    Sound* s = Sound::instance();
    ASSERT_TRUE(s->playMusic("sounds/a.wav", true));
    EXPECT_FALSE(s->playMusic("sounds/none.mp3", true));
    EXPECT_FALSE(s->playMusic("sounds/broken.wav", false));
    EXPECT_TRUE(s->musicPlaying()) << "a failed play leaves the current music alone";
    EXPECT_EQ(s->playEffect("sounds/none.wav"), -1);
    EXPECT_EQ(s->playEffect("sounds/broken.wav"), -1);
    // The one event is the first successful play; the four failed calls leave no trace.
    EXPECT_EQ(s->events().size(), 1u) << "failures are not recorded as played";
}

TEST_F(SoundTest, SilentWithoutAnyDevice) {
    // SetUp has already touched the player, so this works only because the device is not opened
    // until it is needed.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Sound* s = Sound::instance();
    EXPECT_FALSE(s->hasDevice());
    EXPECT_TRUE(s->playMusic("sounds/a.wav", false));
    EXPECT_GT(s->playEffect("sounds/a.wav"), 0);
    s->pauseEffects();
    s->stopMusic();
    // Accepted calls are logged even with no device: music, effect, pause and stop.
    EXPECT_EQ(s->events().size(), 4u);
    // A missing file is still an error when nothing could be heard anyway.
    EXPECT_EQ(s->playEffect("sounds/none.wav"), -1);
}

}  // namespace
}  // namespace controls_test
