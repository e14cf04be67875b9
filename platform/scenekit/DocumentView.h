#pragma once

#include "engine/Plane.h"
#include "scenekit/LevelHelperLoader.h"

#include <memory>
#include <string>

namespace kit {

// Shows one document alone, for authoring and for checking resources: a scene document (".plhs") is built
// into the view as a screen would build it; a sprite document (".pshs") shows every sprite of every sheet,
// laid out in rows from the top-left corner. The view owns the scene loader.
class DocumentView : public eng::Plane {
public:
    // nullptr when the document cannot be read (or a sprite document holds no sprites).
    static DocumentView* create(const std::string& path);
    bool init(const std::string& path);
    using eng::Plane::init;
    ~DocumentView() override;

    // The scene loader, nullptr for sprite documents.
    old::LevelHelperLoader* loader() const { return loader_.get(); }
    // Sprites shown.
    size_t spriteCount() const { return sprites_; }

    static constexpr float kGap = 8.f;

private:
    bool initScene(const std::string& path);
    bool initSprites(const std::string& path);

    std::unique_ptr<old::LevelHelperLoader> loader_;
    size_t sprites_ = 0;
};

}  // namespace kit
