/*
 * Checks how a language is picked from a locale string, how an explicit choice overrides it, and
 * that screen and time queries reflect the stage and clock. The language and the stage are shared
 * state, so the tests clear or reset them before relying on them.
 */
#include "engine/Clock.h"
#include "engine/Stage.h"
#include "engine/controls/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace controls_test {
namespace {

using eng::Device;
using Lang = eng::Device::Lang;

TEST(DeviceTest, LanguageCodesFromLocales) {
    struct Case {
        const char* locale;
        Lang want;
    };
    const Case cases[] = {{"es_AR.UTF-8", Lang::Spanish},
                          {"pt-BR", Lang::Portuguese},
                          {"pt", Lang::Portuguese},
                          {"en_US.UTF-8", Lang::English},
                          {"fr_FR", Lang::English},
                          {"C", Lang::English},
                          {"", Lang::English}};
    for (const Case& c : cases) {
        EXPECT_EQ(Device::languageForLocale(c.locale), c.want) << c.locale;
    }
    // Pins the numeric values as well as the mapping, so renumbering the enumerators fails here
    // even if every locale still resolves correctly.
    EXPECT_EQ(static_cast<int>(Lang::English), 0);
    EXPECT_EQ(static_cast<int>(Lang::Spanish), 5);
    EXPECT_EQ(static_cast<int>(Lang::Portuguese), 11);
}

TEST(DeviceTest, ChosenLanguageWinsOverTheLocale) {
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    // Drops any choice left by earlier code; otherwise the locale set above would not be
    // consulted.
    Device::clearLanguage();
    EXPECT_EQ(Device::language(), Lang::Spanish);
    Device::setLanguage(Lang::Portuguese);
    EXPECT_EQ(Device::language(), Lang::Portuguese);
    Device::clearLanguage();
    EXPECT_EQ(Device::language(), Lang::Spanish);
}

TEST(DeviceTest, ScaleFrameAndClockComeFromTheStage) {
    eng::Stage* stage = eng::Stage::instance();
    stage->reset();
    stage->setContentScale(2.f);
    stage->viewport()->setFrameSize(eng::Sz(1920, 1080));
    eng::Clock::reset(12.5);
    EXPECT_FLOAT_EQ(Device::contentScale(), 2.f);
    EXPECT_EQ(Device::frameSize(), eng::Sz(1920, 1080));
    EXPECT_DOUBLE_EQ(Device::seconds(), 12.5);
    // The clock was just set to 12.5, so a value this large must come from another time source.
    EXPECT_GT(Device::epochSeconds(), 1600000000LL);
    stage->reset();
}

}  // namespace
}  // namespace controls_test
