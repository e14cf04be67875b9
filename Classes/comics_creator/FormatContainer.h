#pragma once

#include "comics_creator/ComicFormat.h"
#include "engine/Counted.h"

namespace comicscreatorv2 {

// A layout hung on its chooser item as the item's user object.
class FormatContainer : public eng::Counted {
public:
    static FormatContainer* create(const ComicFormat& format) { return eng::make<FormatContainer>(format); }
    bool init(const ComicFormat& format) {
        format_ = format;
        return true;
    }
    const ComicFormat& format() const { return format_; }

private:
    ComicFormat format_;
};

}  // namespace comicscreatorv2
