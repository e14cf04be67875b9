#pragma once

// Something the host's back key can be offered to: a screen, an open panel or a shown dialog.
class BackKeyListener {
public:
    virtual ~BackKeyListener() = default;
    // True when the key was handled (the listener stays off the stack).
    virtual bool onBackKeyPressed() = 0;
};
