/*
 * Runs the localization against small MO catalogues that each test writes into a temporary package
 * directory. The fixture points both the desktop host and the engine's file lookup at that
 * directory, so changeLanguage and loadLocalizedTextsFile read real files through the same route
 * as the app. Lookups are then compared with the catalogue's pairs, and a key without a
 * translation must come back as itself. The host bridge, the callbacks and the file lookup are
 * process-wide, so set-up must come before a language change. One last test uses the built
 * resource pack instead.
 */
#include "i18n/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Classes/i18n/MoBytes.h"
#include "engine/Files.h"
#include "engine/testing/Loop.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DesktopHost.h"
#include "i18n/CommonTexts.h"
#include "i18n/LocalizationAndroid.h"

namespace {

using Lang = Localization::Language;

// A localization of our own (the process-wide one keeps its state between tests).
class TestLocalization : public LocalizationAndroid {};

// A package on disk, read by the desktop host's asset access and found by the engine's file lookup.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ofstream creates no directories, so without this step write("strings/pt.mo", ...)
        // would produce no file.
        std::filesystem::create_directories(_pack.file("strings"));
        DesktopHostConfig config;
        config.resourceRoot = _pack.path();
        config.dataDir = _pack.path();
        // The backend goes in before a test changes the language, because the catalogue is read
        // through it.
        HostBridge::sharedInstance()->setBackend(std::make_shared<DesktopHost>(config));
        eng::Files::instance()->setPackageRoot(_pack.path());
    }
    void TearDown() override {
        HostBridge::sharedInstance()->setBackend(nullptr);
        // Clears what registerHostProvider left behind; the localization that registered was a
        // local of the test body and is already destroyed here.
        HostCallbacks::sharedInstance()->resetSlots();
    }
    // The name is relative to the package root. Binary mode matters because a catalogue holds raw
    // 32-bit words and NULs.
    void write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream out(_pack.file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    eng::test::TempDir _pack;
};

TEST_F(LocalizationTest, PortugueseReadsItsCatalogueThroughTheHostAssets) {
    write("strings/pt.mo", moBytes({{"Cargando", "Carregando"}, {"Salir", "Sair"}}));
    TestLocalization l;
    l.changeLanguage(Lang::Portuguese);
    EXPECT_EQ(Lang::Portuguese, l.currentLanguage());
    EXPECT_EQ("Carregando", l.getLocalizedText("Cargando"));
    EXPECT_EQ("Volver", l.getLocalizedText("Volver"));
    EXPECT_EQ("app_data_pt", l.localizedAppDBName());
}

TEST_F(LocalizationTest, SpanishAndEnglishWithoutCataloguesShowTheKeys) {
    write("strings/pt.mo", moBytes({{"Salir", "Sair"}}));
    TestLocalization l;
    l.changeLanguage(Lang::Portuguese);
    // An ASSERT, since the later checks for "Salir" prove nothing unless "Sair" was in force
    // first.
    ASSERT_EQ("Sair", l.getLocalizedText("Salir"));
    // Leaving Portuguese drops its translations; English has no catalogue in this package.
    const struct {
        Lang lang;
        const char* db;
    } cases[] = {{Lang::Spanish, "app_data_es"}, {Lang::English, "app_data_en"}};
    // The same object goes from Portuguese to Spanish to English, so a table left over from an
    // earlier step would show up as "Sair".
    for (const auto& c : cases) {
        l.changeLanguage(c.lang);
        EXPECT_EQ("Salir", l.getLocalizedText("Salir"));
        EXPECT_EQ(c.db, l.localizedAppDBName());
    }
    EXPECT_EQ("strings/en.mo", moFilePathFromLanguage(Lang::English));
    EXPECT_EQ("strings/pt.mo", moFilePathFromLanguage(Lang::Portuguese));
    // Spanish has no catalogue path because the keys are themselves the Spanish texts.
    EXPECT_EQ("", moFilePathFromLanguage(Lang::Spanish));
}

TEST_F(LocalizationTest, AssetsPrefixIsDroppedOnceAndUnreadableFilesKeepTheTable) {
    write("strings/pt.mo", moBytes({{"Salir", "Sair"}}));
    TestLocalization l;
    // The file lies at strings/pt.mo under the package root, so this path resolves only once its
    // leading "assets/" is removed.
    EXPECT_TRUE(l.loadLocalizedTextsFile("assets/strings/pt.mo"));
    EXPECT_EQ("Sair", l.getLocalizedText("Salir"));

    std::vector<unsigned char> reversed = moBytes({{"Salir", "Fora"}});
    // Overwrites the magic word at offset 0 with 0x950412de in reversed byte order. The pair says
    // "Fora" rather than "Sair", so a load that wrongly went through would be visible.
    putWord(reversed, 0, 0xde120495);
    write("strings/reversed.mo", reversed);
    EXPECT_FALSE(l.loadLocalizedTextsFile("assets/strings/reversed.mo"));
    EXPECT_FALSE(l.loadLocalizedTextsFile("assets/strings/missing.mo"));
    EXPECT_FALSE(l.loadLocalizedTextsFile("assets/../outside.mo"));
    EXPECT_EQ("Sair", l.getLocalizedText("Salir"));
    // Still the single pair from pt.mo: the three refused loads neither added to the table nor
    // emptied it.
    EXPECT_EQ(1, l.translationCount());
}

TEST_F(LocalizationTest, HostTextsAreAnsweredFromTheCatalogue) {
    write("strings/pt.mo", moBytes({{"Cargando", "Carregando"}}));
    TestLocalization l;
    l.changeLanguage(Lang::Portuguese);
    l.registerHostProvider();
    EXPECT_EQ("Carregando", HostCallbacks::sharedInstance()->nativeGetLocalizedString("Cargando"));
    EXPECT_EQ("Salir", HostCallbacks::sharedInstance()->nativeGetLocalizedString("Salir"));
}

TEST_F(LocalizationTest, CommonTextsPassThroughTheSharedInstance) {
    // The shared instance may have been switched by an earlier test, so the literal Spanish texts
    // are checked only while it is in Spanish. The comparison below holds in whatever language it
    // has.
    if (Localization::getInstance()->currentLanguage() == Lang::Spanish) {
        EXPECT_EQ("Oops, hubo un error. Intenta nuevamente.", CommonTexts::genericError());
        EXPECT_EQ("Iniciar\nsesión", CommonTexts::startSession());
    }
    EXPECT_EQ(Localization::getInstance()->getLocalizedText("Continuar"), CommonTexts::continue_());
}

// The catalogue of the resource pack, when the pack has been built into this build tree.
TEST(LocalizationPack, PortugueseLookupsThroughThePacksCatalogue) {
    const std::string pack = TARVELO_PACK_DIR;
    if (!std::filesystem::is_regular_file(pack + "/strings/pt.mo")) {
        GTEST_SKIP() << "the resource pack is not built in " << pack;
    }
    DesktopHostConfig config;
    config.resourceRoot = pack;
    HostBridge::sharedInstance()->setBackend(std::make_shared<DesktopHost>(config));
    eng::Files::instance()->setPackageRoot(pack);
    TestLocalization l;
    l.changeLanguage(Lang::Portuguese);
    EXPECT_GT(l.translationCount(), 1);
    EXPECT_EQ("Carregando", l.getLocalizedText("Cargando"));
    EXPECT_EQ("Sim", l.getLocalizedText("Sí"));
    EXPECT_EQ("no such key in any catalogue", l.getLocalizedText("no such key in any catalogue"));
    // This test has no fixture to tidy up after it. The checks above are EXPECTs, which do not
    // leave the function, so this reset runs even when one fails.
    HostBridge::sharedInstance()->setBackend(nullptr);
}

}  // namespace
