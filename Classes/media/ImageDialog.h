#pragma once

#include "engine/Ptr.h"
#include "ui/Dialog.h"

// A picture shown large in the dialog's frame: cover-scaled and clipped to the frame, with room below
// for the kind's buttons.
class ImageDialog : public Dialog {
public:
    static constexpr const char* kDocument = "levels/image_dialog.plhs";

    static ImageDialog* create(eng::GraphNode* picture);
    ImageDialog();
    using Dialog::init;
    virtual bool init(eng::GraphNode* picture);

    eng::GraphNode* picture() const { return picture_.get(); }
    // The document's main layer (the frame), where the kinds lay out their buttons.
    eng::GraphNode* mainLayer() const;

protected:
    // Puts the kind's bar of buttons (of height `buttonH`) at the bottom: the frame moves up to make room
    // and the close button follows the frame's corner.
    void addButtonBar(eng::GraphNode* bar, float buttonH);

private:
    eng::Ptr<eng::GraphNode> picture_;
};
