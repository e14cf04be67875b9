#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/Ptr.h"

namespace eng {
class ImageRegion;
}
class MessagesListCell;

// Makes inbox rows from the three frames of the inbox's sheet (unread and read letter, separator), which
// it keeps.
class MessagesListCellFactory : public eng::Counted {
public:
    static MessagesListCellFactory* create(eng::ImageRegion* unreadFrame, eng::ImageRegion* readFrame,
                                           eng::ImageRegion* separatorFrame);
    bool init(eng::ImageRegion* unreadFrame, eng::ImageRegion* readFrame, eng::ImageRegion* separatorFrame);

    // A new row of that size.
    MessagesListCell* createCell(const eng::Sz& size);
    // Rows made so far: a list recycles its rows, so this stays near the number of rows in view.
    size_t cellsMade() const { return made_; }

private:
    eng::Ptr<eng::ImageRegion> unread_;
    eng::Ptr<eng::ImageRegion> read_;
    eng::Ptr<eng::ImageRegion> separator_;
    size_t made_ = 0;
};
