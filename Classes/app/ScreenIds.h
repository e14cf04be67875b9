#pragma once

#include <string>
#include <vector>

// Every screen another screen can open, named by what a person calls it rather than by its class, so
// that the one asking never needs the other's header.
enum class ScreenId {
    Home,
    Login,
    ComicsGallery,
    ComicsCreator,
    Friends,
    Messages,
    Catalogue,
    Minigames,
    Tools,
    Radio,
    Wallpapers,
    Pictures,
    Ebooks,
    DailyComic,
    Profile,
    Settings,
    News,
    Credits,
    OnlineWorld,
    House,
    AvatarEditor,
    WebPage,
};

// The identifiers' names ("comics-gallery", ...), as the runner's --open and scenarios write them, and
// the access check each screen's door makes before it opens.
class ScreenIds {
public:
    // No access check.
    static constexpr int kNoAccessCheck = -1;

    static const char* name(ScreenId id);
    // False for a name that is not an identifier; `id` is left alone then.
    static bool fromName(const std::string& name, ScreenId& id);
    static const std::vector<ScreenId>& all();
    // The access-control feature checked before the screen opens, or kNoAccessCheck.
    static int accessFeature(ScreenId id);
};
