#include "scenekit/LHBatch.h"

namespace old {

LHBatch* LHBatch::create(eng::Surface* surface, const std::string& uniqueName) {
    return eng::make<LHBatch>(surface, uniqueName);
}

bool LHBatch::init(eng::Surface* surface, const std::string& uniqueName) {
    // Without a texture the batch is a plain holder: the group then takes only image nodes without one.
    bool ok = surface ? eng::ImageGroup::init(surface) : eng::GraphNode::init();
    if (!ok) {
        return false;
    }
    setUniqueName(uniqueName);
    return true;
}

void LHBatch::setUniqueName(const std::string& name) {
    uniqueName_ = name;
    setName(name);
}

void LHBatch::setSheet(const std::string& spriteDocument, const std::string& sheetName,
                       const std::string& sheetImage) {
    spriteDocument_ = spriteDocument;
    sheetName_ = sheetName;
    sheetImage_ = sheetImage;
}

}  // namespace old
