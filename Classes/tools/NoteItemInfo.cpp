/*
 * Copies a note's created value and text into an object list entries carry.
 */
#include "tools/NoteItemInfo.h"

NoteItemInfo* NoteItemInfo::create(long created, const std::string& text) {
    return eng::make<NoteItemInfo>(created, text);
}

bool NoteItemInfo::init(long created, const std::string& text) {
    created_ = created;
    text_ = text;
    return true;
}
