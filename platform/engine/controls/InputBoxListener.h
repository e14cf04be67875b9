#pragma once

#include <string>

namespace eng {

class InputBox;

// Editing of an InputBox: began when it takes the keyboard, changed after each typed edit, returned when
// the return key is pressed (editing then ends), ended when it gives the keyboard up.
class InputBoxListener {
public:
    virtual ~InputBoxListener() = default;
    virtual void editingBegan(InputBox*) {}
    virtual void editingEnded(InputBox*) {}
    virtual void textChanged(InputBox*, const std::string& text) { (void)text; }
    virtual void returned(InputBox*) {}
};

}  // namespace eng
