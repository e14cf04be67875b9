/*
 * Builds a scene from one document file: create() leads to init(), which loads the document
 * through the loader, lays a fill of its background colour and hangs its objects on one layer.
 */
#include "tarvelo/DocumentScene.h"

#include "engine/Counted.h"
#include "engine/Plane.h"
#include "engine/Stage.h"
#include "engine/render/FillPlane.h"
#include "scenekit/LevelHelperLoader.h"

DocumentScene* DocumentScene::create(const std::string& path) {
    return eng::make<DocumentScene>(path);
}

DocumentScene::DocumentScene() = default;

DocumentScene::~DocumentScene() {
    // The loader takes its nodes out of this scene, so it goes while the scene is still whole.
    loader_.reset();
}

bool DocumentScene::init(const std::string& path) {
    if (!SceneRoot::init()) {
        return false;
    }
    // Loading comes before any node is added, so a document that cannot be read leaves the scene
    // without children.
    loader_ = std::make_unique<old::LevelHelperLoader>(path);
    if (!loader_->isLoaded()) {
        loader_.reset();
        return false;
    }
    const eng::RGB8 bg = loader_->backgroundColor();
    addChild(eng::FillPlane::create(eng::RGBA8(bg.r, bg.g, bg.b, 255), eng::Stage::instance()->windowSize()),
             -1);
    eng::Plane* layer = eng::Plane::create();
    addChild(layer);
    loader_->addObjectsToWorld(nullptr, layer);
    return true;
}
