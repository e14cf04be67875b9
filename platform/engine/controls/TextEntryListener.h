#pragma once

#include <string>

namespace eng {

class TextEntry;

// Decides over a TextEntry's keyboard and edits. Each answer of true stops the entry from doing the
// default: onOpen / onClose refuse taking / giving up the keyboard, onInsert reports that the listener
// handled the typed text itself, onDelete refuses removing `removed`.
class TextEntryListener {
public:
    virtual ~TextEntryListener() = default;
    virtual bool onOpen(TextEntry*) { return false; }
    virtual bool onClose(TextEntry*) { return false; }
    virtual bool onInsert(TextEntry*, const std::string& text) {
        (void)text;
        return false;
    }
    virtual bool onDelete(TextEntry*, const std::string& removed) {
        (void)removed;
        return false;
    }
};

}  // namespace eng
