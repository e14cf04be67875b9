/*
 * Keeps one constant table with a row per screen, holding its written name and the access number
 * its door checks. Lookups by identifier scan the rows, lookups by name do the same the other way,
 * and the full list is copied from them. A new identifier therefore needs its row here before any
 * of these can find it.
 */
#include "app/ScreenIds.h"

namespace {

struct ScreenInfo {
    ScreenId id;
    const char* name;
    int accessFeature;
};

constexpr int kNone = ScreenIds::kNoAccessCheck;

// The access numbers are the features the doors of these screens check: the house 1, the online world 2,
// the friends 5, the daily comic 7, the messages 17 (the profile's door). A web page carries its own (see
// ScreenArgs).
const ScreenInfo kScreens[] = {
    {ScreenId::Home, "home", kNone},
    {ScreenId::Login, "login", kNone},
    {ScreenId::ComicsGallery, "comics-gallery", kNone},
    {ScreenId::ComicsCreator, "comics-creator", kNone},
    {ScreenId::Friends, "friends", 5},
    {ScreenId::Messages, "messages", 17},
    {ScreenId::Catalogue, "catalogue", kNone},
    {ScreenId::Minigames, "minigames", kNone},
    {ScreenId::Tools, "tools", kNone},
    {ScreenId::Radio, "radio", kNone},
    {ScreenId::Wallpapers, "wallpapers", kNone},
    {ScreenId::Pictures, "pictures", kNone},
    {ScreenId::Ebooks, "ebooks", kNone},
    {ScreenId::DailyComic, "daily-comic", 7},
    {ScreenId::Profile, "profile", kNone},
    {ScreenId::Settings, "settings", kNone},
    {ScreenId::News, "news", kNone},
    {ScreenId::Credits, "credits", kNone},
    {ScreenId::OnlineWorld, "online-world", 2},
    {ScreenId::House, "house", 1},
    {ScreenId::AvatarEditor, "avatar-editor", kNone},
    {ScreenId::WebPage, "web-page", kNone},
};

// Null means the identifier has no row; both callers turn that into a neutral answer, an empty
// name or no access check.
const ScreenInfo* find(ScreenId id) {
    for (const ScreenInfo& info : kScreens) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace

const char* ScreenIds::name(ScreenId id) {
    const ScreenInfo* info = find(id);
    return info ? info->name : "";
}

// The match is exact and minds case: "news" gives ScreenId::News, while "News" gives false.
bool ScreenIds::fromName(const std::string& name, ScreenId& id) {
    for (const ScreenInfo& info : kScreens) {
        if (name == info.name) {
            id = info.id;
            return true;
        }
    }
    return false;
}

// Built from the table on the first call and kept for the run, so the reference stays valid; the
// order is that of the rows.
const std::vector<ScreenId>& ScreenIds::all() {
    static const std::vector<ScreenId> ids = [] {
        std::vector<ScreenId> out;
        for (const ScreenInfo& info : kScreens) {
            out.push_back(info.id);
        }
        return out;
    }();
    return ids;
}

int ScreenIds::accessFeature(ScreenId id) {
    const ScreenInfo* info = find(id);
    return info ? info->accessFeature : kNone;
}
