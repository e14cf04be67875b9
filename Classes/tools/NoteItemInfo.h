#pragma once

#include <string>

#include "engine/Counted.h"

// The note behind an entry of the notes list, hung on the entry as its user object.
class NoteItemInfo : public eng::Counted {
public:
    static NoteItemInfo* create(long created, const std::string& text);
    bool init(long created, const std::string& text);

    long created() const { return created_; }
    const std::string& text() const { return text_; }

private:
    long created_ = -1;
    std::string text_;
};
