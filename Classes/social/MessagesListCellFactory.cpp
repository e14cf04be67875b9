/*
 * Keeps the letter and separator frames so that a list can ask for finished rows by size alone.
 */
#include "social/MessagesListCellFactory.h"

#include "engine/render/ImageRegion.h"
#include "social/MessagesListCell.h"

MessagesListCellFactory* MessagesListCellFactory::create(eng::ImageRegion* unreadFrame,
                                                         eng::ImageRegion* readFrame,
                                                         eng::ImageRegion* separatorFrame) {
    return eng::make<MessagesListCellFactory>(unreadFrame, readFrame, separatorFrame);
}

bool MessagesListCellFactory::init(eng::ImageRegion* unreadFrame, eng::ImageRegion* readFrame,
                                   eng::ImageRegion* separatorFrame) {
    // The separator may be null because a row can do without it; a row cannot be built without
    // both letters.
    if (unreadFrame == nullptr || readFrame == nullptr) {
        return false;
    }
    unread_ = unreadFrame;
    read_ = readFrame;
    separator_ = separatorFrame;
    return true;
}

MessagesListCell* MessagesListCellFactory::createCell(const eng::Sz& size) {
    MessagesListCell* cell = MessagesListCell::create(unread_.get(), read_.get(), separator_.get());
    if (cell != nullptr) {
        // Sizing the row here lays out its boxes, which populateWithMessage() measures when it
        // fits the text. A row that could not be made is neither sized nor counted.
        cell->setContentSize(size);
        ++made_;
    }
    return cell;
}
