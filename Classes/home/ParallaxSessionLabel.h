#pragma once

#include <string>

#include "engine/render/StrokeTextNode.h"

class Session;

// The name on the home world's sign: the logged-in user's name, or the invitation to log in.
class ParallaxSessionLabel : public eng::StrokeTextNode {
public:
    // UIUtils font number.
    static constexpr int kFont = 1;
    static constexpr float kFontSize = 40.f;
    static constexpr float kMaxWidth = 300.f;

    static ParallaxSessionLabel* create();
    bool initLabel();

    // The session's username when it is a user's session; the log-in invitation otherwise. Names wider
    // than 300 points are scaled down to fit.
    void populateWithSession(const Session* session);
    static std::string getNoSessionText();
};
