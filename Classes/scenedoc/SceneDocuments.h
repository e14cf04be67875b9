#pragma once

#include <string>
#include <vector>

// The scene documents (under "levels/") and sprite documents the program loads, with the screens that
// use them.
class SceneDocuments {
public:
    struct Entry {
        std::string path;
        std::string usedBy;
        bool isSceneDocument() const;
    };

    static const std::vector<Entry>& all();
    // The entry of a path; nullptr for a document the program does not load.
    static const Entry* find(const std::string& path);

    static constexpr const char* kGridMenu = "levels/grid_menu.plhs";
    static constexpr const char* kUiSprites = "ui.pshs";
    static constexpr const char* kUmbrellaSprites = "anim_umbrella.pshs";
};
