#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/ImageNode.h"
#include "engine/render/ImageRegion.h"

namespace eng {

// A sprite frame cut into a 3 x 3 grid by its insets and stretched to any size: the corners keep their
// size, the edges stretch along their length and the centre both ways. When the size is smaller than the
// corners the corners shrink together. Opacity and colour reach every piece.
class NinePatchNode : public GraphNode {
public:
    // Distances from each edge of the frame, in image units.
    struct Insets {
        float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    };

    // Without insets each corner is a third of the frame.
    static NinePatchNode* create(ImageRegion* region);
    static NinePatchNode* create(ImageRegion* region, const Insets& insets);
    bool init(ImageRegion* region, const Insets& insets);

    void setPreferredSize(const Sz& size) { setContentSize(size); }
    void setContentSize(const Sz& size) override;
    // Insets beyond the frame are cut down so that opposite insets never overlap.
    void setInsets(const Insets& insets);
    const Insets& insets() const { return insets_; }
    ImageRegion* region() const { return region_.get(); }
    // Row 0 is the top, column 0 the left; nullptr for a piece of zero size.
    ImageNode* piece(int row, int column) const;

private:
    void rebuild();
    void layout();

    Ptr<ImageRegion> region_;
    Insets insets_;
    Ptr<ImageNode> pieces_[3][3];
};

}  // namespace eng
