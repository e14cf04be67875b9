#pragma once

#include "engine/SceneRoot.h"

#include <memory>
#include <string>

namespace old {
class LevelHelperLoader;
}

// One scene document shown alone, over its background colour, for looking at a document without the app.
class DocumentScene : public eng::SceneRoot {
public:
    static DocumentScene* create(const std::string& path);
    DocumentScene();
    ~DocumentScene() override;
    // False when the document cannot be read.
    bool init(const std::string& path);

private:
    std::unique_ptr<old::LevelHelperLoader> loader_;
};
