/*
 * Gives the scene tests their common ground: short builders for document values, a fixture with
 * its own package directory, and an observer that counts animation ends. A test builds a document
 * from nested values, writes it and its sheet image into the directory, then loads them by
 * relative name through the engine. Files, caches, settings and the log sink are shared instances,
 * so the fixture sets them up before each test.
 */
#pragma once

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenekit/LHSettings.h"
#include "scenekit/PValue.h"
#include "scenekit/PlistWriter.h"
#include "scenekit/SpriteDocumentCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kittest {

using kit::PValue;

inline PValue S(const std::string& s) {
    return PValue::string(s);
}

// Nests with the other builders: D({{"AnimName", S("walk")}}) is a dictionary with one string
// entry.
inline PValue D(std::initializer_list<std::pair<const char*, PValue>> entries) {
    PValue d = PValue::dict();
    for (const auto& [k, v] : entries) {
        d.set(k, v);
    }
    return d;
}

inline PValue A(std::initializer_list<PValue> items) {
    PValue a = PValue::array();
    for (const auto& v : items) {
        a.append(v);
    }
    return a;
}

// A clean stage with a 1024 x 768 window, a private package root and empty kit caches. Documents and
// sheet images are written into the package root by the test.
class KitTest : public ::testing::Test {
protected:
    // Caches are emptied because tests reuse names such as sheet.png for their own files. The log
    // sink is set before the loop starts, so lines logged during the start are kept too.
    KitTest() {
        eng::Files::instance()->setPackageRoot(loop.dir().path());
        eng::Files::instance()->setSearchPaths({});
        clearCaches();
        old::LHSettings::sharedInstance()->setConvertRatio(eng::P2(1.f, 1.f));
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = loop.start();
    }
    ~KitTest() override {
        // The sink holds a pointer to this fixture and must go before logLines is destroyed.
        // Members die in reverse order, so the loop outlives logLines and could still log.
        eng::setLogSink({});
        clearCaches();
    }

    static void clearCaches() {
        kit::SpriteDocumentCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
        eng::RegionCache::instance()->clear();
    }

    // Creates the parent directories, so a name like levels/one.plhs can be written directly.
    std::string prepare(const std::string& name) {
        std::string path = loop.dir().file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }
    void write(const std::string& name, const PValue& doc) {
        prepare(name);
        ASSERT_TRUE(kit::PlistWriter::writeFile(loop.dir().file(name), doc));
    }
    void writeText(const std::string& name, const std::string& text) {
        FILE* f = std::fopen(prepare(name).c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // A sheet of 32 x 32 cells side by side, each filled with one colour.
    void writeSheet(const std::string& name, const std::vector<eng::RGBA8>& cells) {
        const int w = 32 * static_cast<int>(cells.size());
        const int h = 32;
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Columns 0 to 31 take the first cell and 32 to 63 the second; four cells give a
                // 128 x 32 image.
                const eng::RGBA8& c = cells[static_cast<size_t>(x / 32)];
                uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        eng::Bitmap* bmp = eng::Bitmap::createFromPixels(w, h, 4, px.data());
        ASSERT_NE(nullptr, bmp);
        ASSERT_TRUE(bmp->savePng(loop.dir().file(name)));
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines) {
            if (l.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
    std::vector<std::string> logLines;
};

// Counts the end notifications a sprite sends.
class EndCounter : public eng::Counted {
public:
    bool init() { return true; }
    void onEnded(eng::Counted* sender) {
        ++count;
        last = sender;
    }
    int count = 0;
    // Held without a reference, so compare it with a known pointer rather than use the object
    // behind it.
    eng::Counted* last = nullptr;
};

// The cast drops the observer's type, so this handler may only be paired with an EndCounter.
inline eng::Handler endHandler() {
    return static_cast<eng::Handler>(&EndCounter::onEnded);
}

}  // namespace kittest
