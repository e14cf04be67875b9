/*
 * Builds a button from a normal picture and, if it can be loaded, a selected one.
 */
#include "comics_creator/CreatorPictures.h"

#include "engine/render/ImageNode.h"
#include "ui/Button.h"

namespace comicscreatorv2 {

Button* creatorButton(const std::string& name) {
    eng::ImageNode* normal = eng::ImageNode::createFromFile(name + ".png");
    eng::ImageNode* selected = eng::ImageNode::createFromFile(name + "_selected.png");
    // Only the normal picture is required; without the selected one the button is made from the
    // normal picture alone.
    if (normal == nullptr) {
        return nullptr;
    }
    return selected != nullptr ? Button::create(normal, selected) : Button::create(normal);
}

}  // namespace comicscreatorv2
