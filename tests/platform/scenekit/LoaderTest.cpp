/*
 * Writes property-list level documents to files, loads them through LevelHelperLoader and checks
 * the node tree that comes out. Most tests build a document as a PValue tree, hand it to load(),
 * and then look nodes up by unique name or tag. The loader parses its file when constructed and
 * creates nodes in addObjectsToWorld, so edits to the tree belong between those two steps.
 * Positions in a document count down from the top of a window 768 units high, while node positions
 * count up from the bottom. The tests share the sheet and sprite document that SetUp writes, along
 * with the engine's texture and frame caches.
 */
#include "SceneFixtures.h"

#include "engine/Stage.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"

#include <memory>

namespace kittest {
namespace {

using old::LevelHelperLoader;

// The entries of extra are laid over the texture properties, not over the node itself, so this
// helper can vary scale, angle or opacity but cannot add keys such as SheetImage. Tests that need
// those build their node by hand.
PValue sprite(const char* name, const char* position, int z, PValue extra = PValue::dict()) {
    PValue tp =
        D({{"Position", S(position)}, {"SpriteSize", S("{40, 20}")}, {"Frame", S("{{0, 0}, {40, 20}}")}});
    for (const auto& [k, v] : extra.entries()) {
        tp.set(k, v);
    }
    return D({{"NodeType", S("LHSprite")},
              {"UniqueName", S(name)},
              {"ZOrder", PValue::integer(z)},
              {"TextureProperties", tp}});
}

class LoaderTest : public KitTest {
protected:
    // The colours are the four cells of the sheet from left to right, and they must stay in the
    // order of the frames in spriteDocument(): red at x 0, green at 32, blue at 64, white at 96.
    // Both files have to exist before a test loads a document that names them.
    void SetUp() override {
        writeSheet("sheet.png", {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
        write("objects.pshs", spriteDocument());
        root = eng::Plane::create();
        scene->addChild(root);
    }

    // The caller must hold on to the returned loader for as long as it uses the nodes, because
    // destroying the loader takes them out of root.
    std::unique_ptr<LevelHelperLoader> load(const PValue& doc) {
        write("levels/test.plhs", doc);
        auto loader = std::make_unique<LevelHelperLoader>("levels/test.plhs");
        loader->addObjectsToWorld(nullptr, root);
        return loader;
    }

    // Wraps the given children in one layer named MAIN_LAYER. Entries of extraRoot land beside
    // NODES_INFO at the top level, which is where sections such as PARALLAX_INFO belong.
    static PValue document(PValue mainChildren, PValue extraRoot = PValue::dict()) {
        PValue doc = D({{"ScenePreference",
                         D({{"GameWorld", S("{{0, 0}, {2048, 768}}")}, {"SafeFrame", S("{1024, 768}")}})},
                        {"NODES_INFO", A({D({{"NodeType", S("LHLayer")},
                                             {"UniqueName", S("MAIN_LAYER")},
                                             {"Children", mainChildren}})})}});
        for (const auto& [k, v] : extraRoot.entries()) {
            doc.set(k, v);
        }
        return doc;
    }

    eng::Plane* root = nullptr;
};

TEST_F(LoaderTest, BuildsTheTreeInWindowCoordinates) {
    // The children are listed against their z-order on purpose: 5, then 1, then a node with
    // nothing but a type. The last one shows which name and z-order a sprite gets when the
    // document gives none.
    PValue batch = D({{"NodeType", S("LHBatch")},
                      {"UniqueName", S("front")},
                      {"Tag", PValue::integer(2)},
                      {"ZOrder", PValue::integer(3)},
                      {"SHScene", S("objects.pshs")},
                      {"SheetName", S("objects")},
                      {"Children", A({sprite("title_placeholder", "{100, 50}", 5,
                                             D({{"Scale", S("{2, 0.5}")},
                                                {"Angle", S("30")},
                                                {"FlipX", S("true")},
                                                {"Opacity", S("0.5")},
                                                {"Color", S("{{1, 0}, {0, 1}}")}})),
                                      sprite("low", "{10, 10}", 1, D({{"IsDrawable", S("false")}})),
                                      D({{"NodeType", S("LHSprite")}})})}});
    PValue loose = sprite("loose", "{512, 384}", 0);
    auto loader = load(document(A({batch, loose, D({{"NodeType", S("LHLayer")}})})));

    old::LHLayer* main = loader->layerWithUniqueName("MAIN_LAYER");
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(root, main->parent());
    old::LHBatch* front = loader->batchWithUniqueName("front");
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(main, front->parent());
    EXPECT_EQ(3, front->z());
    ASSERT_EQ(1u, loader->batchesWithTag(2).size());
    EXPECT_TRUE(loader->batchesWithTag(1).empty());

    old::LHSprite* title = loader->spriteWithUniqueName("title_placeholder");
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(front, title->parent());
    // Document y 50 is measured from the top of the window, so the node sits at 768 - 50 = 718.
    EXPECT_EQ(eng::P2(100, 768 - 50), title->position());
    EXPECT_EQ(eng::P2(0.5f, 0.5f), title->anchor());
    // The content size stays at the document's 40 x 20; the scale of 2 and 0.5 is kept apart from
    // it.
    EXPECT_EQ(eng::Sz(40, 20), title->contentSize());
    EXPECT_FLOAT_EQ(2.f, title->scaleX());
    EXPECT_FLOAT_EQ(0.5f, title->scaleY());
    EXPECT_FLOAT_EQ(30.f, title->rotation());
    EXPECT_TRUE(title->flipX());
    // An opacity of 0.5 is 127.5 on the byte scale and rounds up to 128.
    EXPECT_EQ(128, title->opacity());
    // The nested braces are read as a flat run of numbers 1, 0, 0, 1, of which the first three are
    // red, green and blue.
    EXPECT_EQ(eng::RGB8(255, 0, 0), title->color());
    EXPECT_FALSE(loader->spriteWithUniqueName("low")->visible());

    // Draw order inside the batch follows the z-orders.
    auto kids = front->children();
    // The unnamed sprite has no ZOrder and comes first as 0, before low with 1 and the title with
    // 5. Document order would give the reverse.
    ASSERT_EQ(3u, kids.size());
    EXPECT_EQ("UntitledSprite_0", static_cast<old::LHSprite*>(kids[0])->uniqueName());
    EXPECT_EQ(loader->spriteWithUniqueName("low"), kids[1]);
    EXPECT_EQ(title, kids[2]);

    EXPECT_EQ(main, loader->spriteWithUniqueName("loose")->parent());
    // A layer finds sprites below its batches too, not just its direct children.
    EXPECT_EQ(title, main->spriteWithUniqueName("title_placeholder"));
    // The four are the title, low, the unnamed sprite in the batch, and loose.
    EXPECT_EQ(4u, loader->allSprites().size());
    // The unnamed layer gets index 0 although an unnamed sprite already has 0, so the two kinds
    // are numbered separately.
    EXPECT_NE(nullptr, loader->layerWithUniqueName("UntitledLayer_0"));
    EXPECT_EQ(eng::Sz(2048, 768), loader->gameWorldSize());

    // Names must match exactly. The empty name finds nothing, and neither does a real layer name
    // with a space after it.
    for (const char* missing : {"nothing", "", "MAIN_LAYER "}) {
        EXPECT_EQ(nullptr, loader->spriteWithUniqueName(missing));
        EXPECT_EQ(nullptr, loader->batchWithUniqueName(missing));
        EXPECT_EQ(nullptr, loader->parallaxNodeWithUniqueName(missing));
        EXPECT_EQ(nullptr, main->spriteWithUniqueName(missing));
    }
}

TEST_F(LoaderTest, ConversionRatioScalesPositionsAndWorld) {
    // The ratio lives in a shared settings object and is set before the document is loaded.
    old::LHSettings::sharedInstance()->setConvertRatio(eng::P2(2.f, 0.5f));
    auto loader = load(document(A({sprite("s", "{100, 100}", 0)})));
    // The ratio is applied before the y axis is turned over: 100 * 0.5 = 50, then 768 - 50 = 718.
    // Turning first would give (768 - 100) * 0.5 = 334.
    EXPECT_EQ(eng::P2(200, 768 - 50), loader->spriteWithUniqueName("s")->position());
    EXPECT_EQ(eng::Sz(4096, 384), loader->gameWorldSize());
}

TEST_F(LoaderTest, FramesComeFromTheSpriteDocumentSheet) {
    // This sprite carries neither Frame nor SpriteSize, so its rectangle and size can only come
    // from the entry "blue" in the sprite document.
    PValue shSprite = D({{"NodeType", S("LHSprite")},
                         {"UniqueName", S("b")},
                         {"IsSHSprite", S("true")},
                         {"SHSceneName", S("objects.pshs")},
                         {"SHSheetName", S("objects")},
                         {"SHSpriteName", S("blue")},
                         {"TextureProperties", D({{"Position", S("{50, 50}")}})}});
    PValue batch = D({{"NodeType", S("LHBatch")},
                      {"UniqueName", S("batch")},
                      {"SHScene", S("objects.pshs")},
                      {"SheetName", S("objects")},
                      {"Children", A({shSprite})}});
    auto loader = load(document(A({batch})));
    old::LHSprite* b = loader->spriteWithUniqueName("b");
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, b->surface());
    // A sprite in a batch draws from the very surface of the batch, so the pointers are compared
    // and not just the pixels.
    EXPECT_EQ(loader->batchWithUniqueName("batch")->surface(), b->surface());
    EXPECT_EQ(eng::Box(64, 0, 32, 32), b->textureRect());
    // Texel (80, 16) is the middle of the third cell, which spans x 64 to 95. Coordinates are
    // those of the whole sheet, not of the sprite's frame.
    EXPECT_EQ(eng::RGBA8(0, 0, 255, 255), b->surface()->texel(64 + 16, 16));
    EXPECT_EQ(eng::Sz(32, 32), b->contentSize());
    // The sheet's frames are in the engine's frame cache by sprite name.
    ASSERT_NE(nullptr, eng::RegionCache::instance()->find("green"));
    EXPECT_EQ(eng::Box(32, 0, 32, 32), eng::RegionCache::instance()->find("green")->rect());

    // The call attaches the new sprite to the batch itself; no addChild is needed afterwards.
    old::LHSprite* white = old::LHSprite::batchSpriteWithName("white", loader->batchWithUniqueName("batch"));
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(loader->batchWithUniqueName("batch"), white->parent());
    EXPECT_EQ(eng::Box(96, 0, 32, 32), white->textureRect());
}

TEST_F(LoaderTest, SpritesOutsideDocumentsAndMissingOnes) {
    // No loader is involved here: the arguments name the sprite, then its sheet, then the sprite
    // document. The sprite name also becomes the unique name.
    old::LHSprite* red = old::LHSprite::spriteWithName("red", "objects", "objects.pshs");
    ASSERT_NE(nullptr, red);
    EXPECT_EQ(eng::Box(0, 0, 32, 32), red->textureRect());
    EXPECT_EQ("red", red->uniqueName());
    EXPECT_EQ(eng::RGBA8(255, 0, 0, 255), red->surface()->texel(5, 5));

    struct Case {
        const char* sprite;
        const char* sheet;
        const char* doc;
    };
    // Each case breaks one link of the lookup: the sprite, the sheet, or the document.
    for (const Case& c : {Case{"nope", "objects", "objects.pshs"}, Case{"red", "nosheet", "objects.pshs"},
                          Case{"red", "objects", "missing.pshs"}}) {
        // Without this, the message logged by the previous case would satisfy the check below.
        logLines.clear();
        EXPECT_EQ(nullptr, old::LHSprite::spriteWithName(c.sprite, c.sheet, c.doc));
        EXPECT_TRUE(logged("no sprite")) << c.sprite << " " << c.sheet << " " << c.doc;
    }
    EXPECT_EQ(nullptr, old::LHSprite::batchSpriteWithName("red", nullptr));
}

TEST_F(LoaderTest, UnreadableDocumentsGiveAnEmptyTree) {
    // The first file cannot be parsed at all. The second is a well-formed list whose root is an
    // array instead of a dictionary, and it must be turned down just the same.
    writeText("levels/garbage.plhs", "this is not a property list");
    writeText("levels/array.plhs", kit::PlistWriter::toXml(A({S("x")})));
    for (const char* path :
         {"levels/none.plhs", "levels/garbage.plhs", "levels/array.plhs", "", "../../etc/passwd"}) {
        SCOPED_TRACE(path);
        LevelHelperLoader loader(path);
        EXPECT_FALSE(loader.isLoaded());
        // Creating nodes from a loader that failed to load must stay a harmless call that adds
        // nothing to root.
        loader.addObjectsToWorld(nullptr, root);
        EXPECT_EQ(0u, root->childCount());
        EXPECT_EQ(nullptr, loader.layerWithUniqueName("MAIN_LAYER"));
        EXPECT_TRUE(loader.allSprites().empty());
        EXPECT_TRUE(loader.batchesWithTag(0).empty());
        EXPECT_EQ(eng::Sz(), loader.gameWorldSize());
    }
}

TEST_F(LoaderTest, WrongValueTypesLoadAsAPartialTree) {
    // Puts a wrong kind of value in nearly every section at once: a string for a dictionary, a
    // dictionary for the child list, text for a tag, and names that lead nowhere. Each bad value
    // may cost only itself, while the nodes around it still load.
    PValue doc = D({
        {"ScenePreference", S("not a dictionary")},
        {"NODES_INFO",
         A({S("not a node"), D({{"NodeType", PValue::integer(5)}}),
            D({{"NodeType", S("LHLayer")},
               {"UniqueName", S("MAIN_LAYER")},
               {"Tag", S("abc")},
               {"Children", D({{"x", S("y")}})}}),
            D({{"NodeType", S("LHSprite")},
               {"UniqueName", S("odd")},
               {"ZOrder", S("1e300")},
               {"TextureProperties", D({{"Position", S("{nan, 1}")},
                                        {"Scale", PValue::array()},
                                        {"Opacity", S("7")},
                                        {"Angle", S("inf")}})},
               {"AnimationsProperties", D({{"AnimName", S("ghost")}, {"SHScene", S("missing.pshs")}})},
               {"PathProperties", D({{"PathName", S("nowhere")}, {"PathStartAtLaunch", S("1")}})}}),
            D({{"NodeType", S("LHBatch")},
               {"SheetImage", S("missing.png")},
               {"Children", A({sprite("inbatch", "{1, 1}", 0)})}})})},
        {"PARALLAX_INFO",
         A({S("x"), D({{"UniqueName", S("p")}, {"Sprites", A({D({{"SpriteName", S("ghost")}})})}})})},
        {"PATHS_INFO", S("nope")},
    });
    auto loader = load(doc);
    ASSERT_NE(nullptr, loader->layerWithUniqueName("MAIN_LAYER"));
    // The tag "abc" is no number and falls back to 0.
    EXPECT_EQ(0, loader->layerWithUniqueName("MAIN_LAYER")->tag());
    old::LHSprite* odd = loader->spriteWithUniqueName("odd");
    ASSERT_NE(nullptr, odd);
    // One bad coordinate discards the whole point. It becomes (0, 0) and turns into (0, 768);
    // keeping the readable 1 would have given y 767.
    EXPECT_EQ(eng::P2(0, 768), odd->position());
    // An opacity of 7 is above the range and is limited to full, 255.
    EXPECT_EQ(255, odd->opacity());
    EXPECT_EQ("", odd->animationName());
    // The path asks to start at launch, but PATHS_INFO is a string here and holds no points, so
    // nothing starts.
    EXPECT_FALSE(odd->isPathMoving());
    // A batch without its image still holds its sprites.
    ASSERT_NE(nullptr, loader->spriteWithUniqueName("inbatch"));
    EXPECT_EQ(nullptr, loader->spriteWithUniqueName("inbatch")->surface());
    // The parallax node is made even though the only sprite it lists does not exist.
    EXPECT_NE(nullptr, loader->parallaxNodeWithUniqueName("p"));
    // Runs the partial tree for a few frames, since a missing animation, path or parallax sprite
    // could also cause trouble in the updates after loading.
    loop.frames(3);
}

TEST_F(LoaderTest, DestroyingTheLoaderRemovesItsNodes) {
    auto loader = load(
        document(A({sprite("s", "{1, 1}", 0)}), D({{"PARALLAX_INFO", A({D({{"UniqueName", S("P")}})})}})));
    // The two are MAIN_LAYER and the parallax node; the sprite hangs under the layer.
    EXPECT_EQ(2u, root->childCount());
    // This reference keeps the sprite alive so that it can be asked for its parent after the
    // loader is gone.
    eng::Ptr<old::LHSprite> s(loader->spriteWithUniqueName("s"));
    loader.reset();
    EXPECT_EQ(0u, root->childCount());
    // The check is made on the sprite's parent because the layer is what gets cut from root, with
    // the sprite still attached to it.
    EXPECT_EQ(nullptr, s->parent()->parent());
}

// A loader that edits the parsed tree before the nodes exist, as the program's own loader does.
class UncachedLoader : public LevelHelperLoader {
public:
    // The base constructor has parsed the file by the time this body runs, and nodesInfo() gives
    // access to the loader's own tree, so the entries are changed in place. It can be null when
    // there is no node list. Only top-level nodes get the flag; children nested in layers or
    // batches are left alone.
    explicit UncachedLoader(const std::string& path) : LevelHelperLoader(path) {
        if (kit::PValue::Array* nodes = nodesInfo()) {
            for (auto& n : *nodes) {
                n.set("CacheTexture", S("false"));
            }
        }
    }
};

TEST_F(LoaderTest, EditsBeforeCreationTakeEffect) {
    // The sprite stands directly in NODES_INFO, without a layer, so that the loop in
    // UncachedLoader reaches it.
    PValue own =
        D({{"NodeType", S("LHSprite")},
           {"UniqueName", S("own")},
           {"SheetImage", S("sheet.png")},
           {"TextureProperties", D({{"Frame", S("{{32, 0}, {32, 32}}")}, {"Position", S("{0, 0}")}})}});
    write("levels/own.plhs", D({{"NODES_INFO", A({own})}}));
    UncachedLoader loader("levels/own.plhs");
    loader.addObjectsToWorld(nullptr, root);
    old::LHSprite* s = loader.spriteWithUniqueName("own");
    ASSERT_NE(nullptr, s);
    ASSERT_NE(nullptr, s->surface());
    // The frame starts at x 32, the green cell, and texel (40, 4) lies inside it.
    EXPECT_EQ(eng::RGBA8(0, 255, 0, 255), s->surface()->texel(40, 4));
    // With CacheTexture off the sprite still gets its surface, but the shared cache does not learn
    // of it.
    EXPECT_EQ(nullptr, eng::SurfaceCache::instance()->find("sheet.png"));
}

TEST_F(LoaderTest, PixelFormatAndPreloadedTextures) {
    PValue s = D({{"NodeType", S("LHSprite")},
                  {"UniqueName", S("s")},
                  {"SheetImage", S("sheet.png")},
                  {"PixelFormat", S("1")},
                  {"TextureProperties", D({{"Frame", S("{{0, 0}, {32, 32}}")}})}});
    auto loader = load(document(A({s})));
    ASSERT_NE(nullptr, loader->spriteWithUniqueName("s")->surface());
    EXPECT_EQ(eng::PixelFormat::RGBA4444, loader->spriteWithUniqueName("s")->surface()->format());
    // Here CacheTexture is not given, and the texture does end up in the cache.
    EXPECT_EQ(eng::SurfaceCache::instance()->find("sheet.png"), loader->spriteWithUniqueName("s")->surface());

    // A texture already in the cache (loaded ahead, in its own format) is the one sprites get.
    writeSheet("other.png", {{1, 2, 3, 255}});
    eng::Surface* preloaded = eng::SurfaceCache::instance()->load("other.png", eng::PixelFormat::RGB565);
    // CacheTexture is off here, yet the sprite must receive the preloaded surface. The flag keeps
    // a newly loaded texture out of the cache but does not stop a lookup in it.
    PValue t = D({{"NodeType", S("LHSprite")},
                  {"UniqueName", S("t")},
                  {"SheetImage", S("other.png")},
                  {"CacheTexture", S("false")},
                  {"TextureProperties", D({{"Frame", S("{{0, 0}, {32, 32}}")}})}});
    write("levels/t.plhs", D({{"NODES_INFO", A({t})}}));
    LevelHelperLoader second("levels/t.plhs");
    second.addObjectsToWorld(nullptr, root);
    EXPECT_EQ(preloaded, second.spriteWithUniqueName("t")->surface());
}

}  // namespace
}  // namespace kittest
