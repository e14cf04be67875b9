#pragma once

#include "engine/Geometry.h"

namespace eng {

// Hears the on-screen keyboard come and go. `area` is the part of the window it covers (design units).
class KeyboardWatcher {
public:
    virtual ~KeyboardWatcher() = default;
    virtual void keyboardWillShow(const Box& area) { (void)area; }
    virtual void keyboardDidShow(const Box& area) { (void)area; }
    virtual void keyboardWillHide(const Box& area) { (void)area; }
    virtual void keyboardDidHide(const Box& area) { (void)area; }
};

}  // namespace eng
