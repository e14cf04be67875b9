/*
 * Checks the key-value store and the file lookup against real files in temporary directories.
 * Prefs and Files are singletons, so each test builds a test::Loop first and then sets up the
 * state it needs: Prefs keeps its file in the loop's directory, and Files is given a package root
 * and search paths. A Prefs test that wants to see what reached the disk flushes and then reloads
 * before it reads.
 */
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/testing/Loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace eng;

namespace {
// The stream is a temporary, so the file is closed before the function returns and can be read at
// once. Binary mode keeps the bytes as given.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

TEST(Prefs, ValuesPersistAcrossAReload) {
    test::Loop loop;
    Prefs* p = Prefs::instance();
    EXPECT_EQ(p->getString("latest version"), "");
    EXPECT_FALSE(p->getBool("gestureTutorialCompleted"));
    EXPECT_EQ(p->getInt("n", 7), 7);
    p->setString("latest version", "2.1");
    p->setBool("gestureTutorialCompleted", true);
    p->setInt("n", -3);
    p->setFloat("volume", 0.75f);
    // Needs more digits than a float holds, so a detour through float would show up below.
    p->setDouble("lastCheck", 1425751509.25);
    p->setString("gone", "x");
    p->remove("gone");
    ASSERT_TRUE(p->flush());
    p->reload();
    EXPECT_EQ(p->getString("latest version"), "2.1");
    EXPECT_TRUE(p->getBool("gestureTutorialCompleted"));
    EXPECT_EQ(p->getInt("n"), -3);
    EXPECT_FALSE(p->has("gone"));
    EXPECT_FLOAT_EQ(p->getFloat("volume"), 0.75f);
    EXPECT_DOUBLE_EQ(p->getDouble("lastCheck"), 1425751509.25);
    EXPECT_DOUBLE_EQ(p->getDouble("n"), -3.0);  // an int reads as a number
    EXPECT_DOUBLE_EQ(p->getDouble("gestureTutorialCompleted", 7.0), 7.0);
    EXPECT_FLOAT_EQ(p->getFloat("latest version", 1.5f), 1.5f);
    // A value of another type answers the default.
    EXPECT_EQ(p->getInt("latest version", 9), 9);
    EXPECT_EQ(p->file(), loop.dir().file("UserDefault.json"));
}

TEST(Prefs, UnreadableFileIsKeptAsideNotOverwritten) {
    test::Loop loop;
    std::string path = loop.dir().file("UserDefault.json");
    writeFile(path, "{ not json");
    Prefs* p = Prefs::instance();
    p->reload();
    EXPECT_EQ(p->getString("k", "def"), "def");
    p->setString("k", "v");
    ASSERT_TRUE(p->flush());
    std::ifstream bad(path + ".bad");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string kept((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ not json");
    p->reload();
    EXPECT_EQ(p->getString("k"), "v");
}

TEST(Prefs, AFileNestedTooDeeplyStartsEmptyInsteadOfEndingTheApp) {
    test::Loop loop;
    std::string path = loop.dir().file("UserDefault.json");
    // This is well-formed JSON, but a parser that recurses once per bracket could run out of stack
    // on 100000 levels. It has to be handled like an unreadable file and kept aside.
    const std::string deep = "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    writeFile(path, deep);
    Prefs* p = Prefs::instance();
    p->reload();
    EXPECT_EQ(p->getString("k", "def"), "def");
    p->setString("k", "v");
    ASSERT_TRUE(p->flush());
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
}

TEST(Prefs, ConcurrentWritersAndFlushes) {
    test::Loop loop;
    Prefs* p = Prefs::instance();
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t) {
        ts.emplace_back([p, t] {
            for (int i = 0; i < 100; ++i) {
                p->setInt("k" + std::to_string(t), i);
                // Reads the key another thread is writing, thread 3 wrapping round to k0. The
                // value depends on timing, so it goes unchecked.
                p->getInt("k" + std::to_string((t + 1) % 4));
                if (i % 25 == 0) {
                    p->flush();
                }
            }
        });
    }
    for (auto& t : ts) {
        t.join();
    }
    // The writers' own flushes stop at i = 75, so this one, after the joins, makes sure the final
    // 99s are on disk.
    ASSERT_TRUE(p->flush());
    p->reload();
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(p->getInt("k" + std::to_string(t)), 99);
    }
}

TEST(Files, ResolvesThroughSearchPathsWithThePackagePrefix) {
    test::Loop loop;
    test::TempDir pkg;
    writeFile(pkg.file("graphics/sd/a.png"), "sd");
    writeFile(pkg.file("graphics/sd/sheets/a.png"), "sheet");
    writeFile(pkg.file("misc/credits.json"), "{\"x\":1}");
    Files* f = Files::instance();
    f->setPackageRoot(pkg.path());
    // Tried in this order: the first directory does not exist here and is passed over, and sheets
    // precedes its parent, so its a.png wins.
    f->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
    EXPECT_EQ(f->resolve("a.png"), "assets/graphics/sd/sheets/a.png");       // first search path that has it
    EXPECT_EQ(f->resolve("misc/credits.json"), "assets/misc/credits.json");  // the root comes last
    EXPECT_EQ(f->resolve("missing.png"), "");
    EXPECT_TRUE(f->exists("a.png"));
    EXPECT_TRUE(f->exists("assets/graphics/sd/a.png"));
    EXPECT_EQ(f->readText("assets/misc/credits.json"), "{\"x\":1}");
    EXPECT_EQ(f->readText("misc/credits.json"), "{\"x\":1}");
    EXPECT_EQ(f->readBytes("graphics/sd/a.png"), (std::vector<unsigned char>{'s', 'd'}));
    // Bare names come back, and the sheets subdirectory is left out.
    EXPECT_EQ(f->listPackaged("graphics/sd"), (std::vector<std::string>{"a.png"}));

    std::string abs = loop.dir().file("images_cache");
    writeFile(abs, "db");
    EXPECT_EQ(f->resolve(abs), abs);
    EXPECT_EQ(f->readText(abs), "db");
    EXPECT_EQ(f->writableDir(), loop.dir().path() + "/");
}

TEST(Files, RefusesNamesThatLeaveThePackage) {
    test::Loop loop;
    test::TempDir pkg;
    writeFile(pkg.file("inside.txt"), "ok");
    // A sibling whose path starts with the package path as text, so comparing string prefixes
    // alone would take it for a packaged file.
    writeFile(pkg.path() + "-outside.txt", "secret");
    Files* f = Files::instance();
    f->setPackageRoot(pkg.path());
    f->setSearchPaths({});
    std::string escape = "../" + std::filesystem::path(pkg.path()).filename().string() + "-outside.txt";
    EXPECT_EQ(f->resolve(escape), "");
    EXPECT_EQ(f->readText("assets/" + escape), "");
    EXPECT_EQ(f->readText("inside.txt"), "ok");
    EXPECT_EQ(f->readText(""), "");
    EXPECT_TRUE(f->listPackaged("../").empty());
    // It lies outside the temporary directory, so the test deletes it itself.
    std::filesystem::remove(pkg.path() + "-outside.txt");
}
