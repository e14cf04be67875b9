/*
 * Keeps a fixed table of document paths, each with a label for the screens that use it. The table
 * is written in groups, flattened once into a list of entries, and searched by exact path.
 */
#include "scenedoc/SceneDocuments.h"

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool SceneDocuments::Entry::isSceneDocument() const {
    // The extension decides, not the folder: "levels/ebooks.plhs" is a scene document and
    // "ui.pshs" is not.
    return endsWith(path, ".plhs");
}

const std::vector<SceneDocuments::Entry>& SceneDocuments::all() {
    // Built on the first call, which C++ makes thread-safe for a local static, and constant
    // afterwards. Pointers into it therefore stay valid until the program shuts down.
    static const std::vector<Entry> entries = [] {
        // Grouping lets a label be written once for several paths. No path appears twice; if one
        // did, find() would answer with the earlier group.
        const struct {
            const char* usedBy;
            std::vector<const char*> paths;
        } groups[] = {
            {"grid menu screens", {"levels/grid_menu.plhs"}},
            {"home world", {"levels/main_lite.plhs"}},
            {"home loading screen", {"levels/loading_screen.plhs", "loading.pshs"}},
            {"quick access menu, clouds", {"launchers_menu.pshs", "clouds.pshs"}},
            {"common widgets, dialogs, close buttons", {"ui.pshs"}},
            {"loading indicator", {"anim_umbrella.pshs"}},
            {"log-in screens",
             {"levels/user_login.plhs", "levels/user_register.plhs", "levels/user_select.plhs",
              "login.pshs"}},
            {"profile", {"levels/user_profile.plhs", "profile.pshs"}},
            {"parental gate", {"levels/store_test_dialog.plhs", "store_test_dialog.pshs"}},
            {"messages",
             {"levels/message.plhs", "levels/message_text.plhs", "levels/messages_list.plhs",
              "messages.pshs"}},
            {"minigames",
             {"levels/minigames_menu.plhs", "minigames_menu.pshs", "levels/gameover_dialog.plhs",
              "levels/gameresult_dialog.plhs", "levels/pause_dialog.plhs"}},
            {"tools",
             {"levels/tools_calc.plhs", "levels/tools_clock.plhs", "levels/tools_compass.plhs",
              "levels/tools_lantern.plhs", "levels/tools_notes.plhs", "tarvitools.pshs"}},
            {"radio panel", {"levels/radio_player.plhs", "radioplayer.pshs"}},
            {"galleries and e-books",
             {"levels/image_gallery.plhs", "image_gallery.pshs", "levels/image_dialog.plhs",
              "levels/ebooks.plhs"}},
            {"daily comic", {"lastcomics.pshs"}},
            {"web view screen", {"webview.pshs"}},
        };
        std::vector<Entry> out;
        for (const auto& g : groups) {
            for (const char* p : g.paths) {
                // Group order and path order are kept, so the four log-in documents become four
                // neighbouring entries with the same label.
                out.push_back(Entry{p, g.usedBy});
            }
        }
        return out;
    }();
    return entries;
}

const SceneDocuments::Entry* SceneDocuments::find(const std::string& path) {
    // Binding by reference matters, because the address returned must be that of the list's own
    // element.
    for (const Entry& e : all()) {
        if (e.path == path) {
            return &e;
        }
    }
    return nullptr;
}
