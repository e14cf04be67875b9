/*
 * Fills a view with the content of one document, choosing the route by the path's ending. A sprite
 * document is laid out here sprite by sprite, while other paths go to a scene loader that adds its
 * nodes to the view. The loader is kept as a member because its destructor takes those nodes out
 * again.
 */
#include "scenekit/DocumentView.h"

#include "engine/Log.h"
#include "engine/Stage.h"
#include "scenekit/LHSprite.h"
#include "scenekit/SpriteDocumentCache.h"

#include <algorithm>

namespace kit {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

DocumentView* DocumentView::create(const std::string& path) {
    return eng::make<DocumentView>(path);
}

DocumentView::~DocumentView() = default;

bool DocumentView::init(const std::string& path) {
    if (!eng::Plane::init()) {
        return false;
    }
    return endsWith(path, ".pshs") ? initSprites(path) : initScene(path);
}

bool DocumentView::initScene(const std::string& path) {
    loader_ = std::make_unique<old::LevelHelperLoader>(path);
    if (!loader_->isLoaded()) {
        return false;
    }
    loader_->addObjectsToWorld(nullptr, this);
    sprites_ = loader_->allSprites().size();
    return true;
}

bool DocumentView::initSprites(const std::string& path) {
    auto doc = SpriteDocumentCache::instance()->get(path);
    const float width = eng::Stage::instance()->windowSize().w;
    const float top = eng::Stage::instance()->windowSize().h;
    float x = kGap;
    float y = top - kGap;
    float rowHeight = 0.f;
    for (const SheetInfo& sheet : doc->sheets()) {
        for (const auto& entry : sheet.sprites) {
            old::LHSprite* s = old::LHSprite::spriteWithName(entry.first, sheet.name, path);
            if (!s) {
                continue;
            }
            eng::Sz size = s->contentSize();
            // Wraps to a new row when the sprite would cross the right edge. With a width of 320
            // and sprites 100 wide, x runs 8, 116, 224; the third would end at 324, so it wraps.
            // The x > kGap test keeps a sprite wider than the window on its own row instead of
            // leaving an empty one.
            if (x > kGap && x + size.w > width) {
                x = kGap;
                y -= rowHeight + kGap;
                rowHeight = 0.f;
            }
            s->setPosition(eng::P2(x + size.w * 0.5f, y - size.h * 0.5f));
            addChild(s);
            x += size.w + kGap;
            rowHeight = std::max(rowHeight, size.h);
            ++sprites_;
        }
    }
    if (sprites_ == 0) {
        eng::logf("scene kit: the sprite document %s shows no sprites", path.c_str());
        return false;
    }
    return true;
}

}  // namespace kit
