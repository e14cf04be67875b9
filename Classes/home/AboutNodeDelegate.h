#pragma once

class AboutNode;

// Hears a tap on the home's credits tab.
class AboutNodeDelegate {
public:
    virtual ~AboutNodeDelegate() = default;
    virtual void onAboutNodeClick(AboutNode* node) = 0;
};
