#pragma once

#include "engine/render/ImageGroup.h"

#include <string>

namespace old {

// A sprite batch of a scene document: its child sprites are drawn from one sheet texture. A batch whose
// sheet image cannot be loaded still holds its sprites (without images), so positions and sizes remain.
class LHBatch : public eng::ImageGroup {
public:
    // `surface` may be null.
    static LHBatch* create(eng::Surface* surface, const std::string& uniqueName);
    bool init(eng::Surface* surface, const std::string& uniqueName);

    const std::string& uniqueName() const { return uniqueName_; }
    void setUniqueName(const std::string& name);

    // The sprite document and sheet the batch's sprites come from, when the document names them.
    const std::string& spriteDocument() const { return spriteDocument_; }
    const std::string& sheetName() const { return sheetName_; }
    const std::string& sheetImage() const { return sheetImage_; }
    void setSheet(const std::string& spriteDocument, const std::string& sheetName,
                  const std::string& sheetImage);

private:
    std::string uniqueName_;
    std::string spriteDocument_;
    std::string sheetName_;
    std::string sheetImage_;
};

}  // namespace old
