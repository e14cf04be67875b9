/*
 * Checks typed settings storage and the version check that decides whether stored server data is
 * dropped. Settings are written and read back as one type after another, and also through a DAO
 * with no database. The version tests inject app version and build through callbacks, fill the
 * tables, then look at what survives. These callbacks, the language provider and the preferences
 * instance are static state, so the fixture sets its own values and takes the providers out again.
 */
#include <string>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "engine/Prefs.h"
#include "storage/AppSettings.h"
#include "storage/AppVersion.h"
#include "storage/CatalogItemsDAO.h"
#include "storage/DatabaseFiles.h"
#include "storage/MessageWhitelistDAO.h"
#include "storage/SettingsDAO.h"

TEST(AppSettingsTest, DefaultsAndTypedRewrites) {
    WritableScratch scratch;
    AppSettings settings;
    EXPECT_EQ(settings.readSettingLong(AppSettings::kSettingParentalControl), 0);
    {
        SettingsDAO dao;
        EXPECT_FALSE(dao.isSettingSet(AppSettings::kSettingParentalControl));
        EXPECT_EQ(dao.readSetting(42, std::string("fallback")), "fallback");
    }
    ASSERT_TRUE(settings.setSettingLong(AppSettings::kSettingParentalControl, 1));
    EXPECT_EQ(settings.readSettingLong(AppSettings::kSettingParentalControl), 1);
    // A setting keeps a value of one type at a time. Writing 2.5 over the long 1 makes the long
    // read as its default 0, neither the old 1 nor a truncated 2.
    ASSERT_TRUE(settings.setSettingFloat(AppSettings::kSettingParentalControl, 2.5));
    EXPECT_EQ(settings.readSettingLong(AppSettings::kSettingParentalControl), 0);
    EXPECT_EQ(settings.readSettingFloat(AppSettings::kSettingParentalControl), 2.5);
    ASSERT_TRUE(settings.setSettingString(AppSettings::kSettingParentalControl, "on"));
    EXPECT_EQ(settings.readSettingString(AppSettings::kSettingParentalControl), "on");
    EXPECT_EQ(settings.readSettingFloat(AppSettings::kSettingParentalControl), 0.0);
    EXPECT_EQ(AppSettings::getSettingDefaultString(static_cast<AppSettings::Setting>(7)), "");
}

TEST(AppSettingsTest, ReadsFallBackToTheDefaultWithoutADatabase) {
    // With a null database a read still answers with the default, while a write has to report that
    // nothing was stored.
    AppSettings settings(std::unique_ptr<SettingsDAO>(new SettingsDAO(nullptr)));
    EXPECT_EQ(settings.readSettingLong(AppSettings::kSettingParentalControl), 0);
    EXPECT_FALSE(settings.setSettingLong(AppSettings::kSettingParentalControl, 1));
}

namespace {

class AppVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Prefs::instance()->setFile(scratch_.file("UserDefault.json"));
        setVersion("1.2", "40");
    }
    void TearDown() override {
        AppVersion::setVersionProviders(nullptr, nullptr);
        DatabaseFiles::setLanguageCodeProvider(nullptr);
    }
    void setVersion(const std::string& app, const std::string& build) {
        // Both strings are captured by value because the callbacks are called after this method
        // has returned.
        AppVersion::setVersionProviders([app] { return app; }, [build] { return build; });
    }
    void fillServerData() {
        MessageWhitelistDAO whitelist;
        MessageWhitelistDTO tree;
        MessageWhitelistEntryDTO entry;
        entry.id = 1;
        entry.text = "Hola";
        tree.entries.push_back(entry);
        ASSERT_TRUE(whitelist.insertWhitelist(tree));
        CatalogItemsDAO catalog;
        ASSERT_TRUE(catalog.insertItems({CatalogItemDTO()}));
    }
    bool hasServerData() {
        return MessageWhitelistDAO().isWhitelistLoaded() && !CatalogItemsDAO().allItems().empty();
    }

    WritableScratch scratch_;
};

}  // namespace

TEST_F(AppVersionTest, FirstStartStoresTheKeyAndKeepsData) {
    fillServerData();
    EXPECT_FALSE(AppVersion::handleVersionChange());
    EXPECT_EQ(eng::Prefs::instance()->getString(AppVersion::kLatestVersionDefaultsKey), "1.2_40");
    EXPECT_TRUE(hasServerData());
    EXPECT_FALSE(AppVersion::handleVersionChange());
    EXPECT_TRUE(hasServerData());
}

TEST_F(AppVersionTest, ANewBuildAloneClearsTheCurrentLanguagesServerData) {
    EXPECT_FALSE(AppVersion::handleVersionChange());
    fillServerData();
    // The language code is part of the database file name, so this second fill goes to the "pt"
    // file and leaves the first one alone.
    DatabaseFiles::setLanguageCodeProvider([] { return std::string("pt"); });
    fillServerData();

    setVersion("1.2", "41");
    EXPECT_TRUE(AppVersion::handleVersionChange());
    EXPECT_EQ(eng::Prefs::instance()->getString(AppVersion::kLatestVersionDefaultsKey), "1.2_41");
    EXPECT_FALSE(MessageWhitelistDAO().isWhitelistLoaded());
    EXPECT_TRUE(CatalogItemsDAO().allItems().empty());

    // Back on the default language, the data filled first is still there: the change from 1.2_40
    // to 1.2_41 cleared only the file of the language current at that moment.
    DatabaseFiles::setLanguageCodeProvider(nullptr);
    EXPECT_TRUE(hasServerData());
    EXPECT_FALSE(AppVersion::handleVersionChange());
}
