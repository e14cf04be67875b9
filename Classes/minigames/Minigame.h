#pragma once

#include <string>
#include <vector>

#include "engine/Counted.h"

// One packaged web game: its resource folder, its remote page for debug mode, its score-to-gems ratio,
// its analytics name and whether it runs full screen. The six games of the menu are rows of one table
// (Minigame::menu()); a game is looked up by its menu key.
class Minigame : public eng::Counted {
public:
    struct Info {
        const char* key;         // "picnic", ...
        const char* title;       // localization key of the menu title
        float titleSize;         // of the menu title
        const char* basePath;    // "minigames/manduque_102"
        const char* name;        // analytics label
        const char* remotePath;  // below the development host; "" when the game has none
        float ratio;             // score to gems, single precision
        bool fullscreen;
    };

    // The menu's games in menu order.
    static const std::vector<Info>& menu();
    // None for a key that is not on the menu.
    static Minigame* create(const std::string& key);
    bool init(const std::string& key);

    const std::string& getKey() const { return key_; }
    const std::string& getTitle() const { return title_; }
    float getTitleSize() const { return titleSize_; }
    const std::string& getBasePath() const { return basePath_; }
    std::string getIndexPath() const { return basePath_ + "/index.html"; }
    // The development host + the remote path; "" when the game has no remote page or there is no host.
    std::string getDebugURL() const;
    float getScoreToGemsRatio() const { return ratio_; }
    const std::string& getName() const { return name_; }
    bool supportsFullscreen() const { return fullscreen_; }

private:
    std::string key_;
    std::string title_;
    float titleSize_ = 25.f;
    std::string basePath_;
    std::string name_;
    std::string remotePath_;
    float ratio_ = 0.f;
    bool fullscreen_ = false;
};
