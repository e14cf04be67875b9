/*
 * Keeps track of the objects the host has made and answers questions about them by walking that
 * list. The list holds weak pointers, so an object lives only as long as someone else holds it,
 * except the shared ones, which shared_ keeps alive. Objects are appended in the order they are
 * made, so a backward walk finds the newest first. Radio calls are recorded here and then passed
 * on to the real player when one is set.
 */
#include "host/desktop/DesktopStandIns.h"

#include <algorithm>

#include "host/HostClasses.h"
#include "host/desktop/DesktopClassTable.h"
#include "host/desktop/DesktopRadio.h"

DesktopStandIns::DesktopStandIns(const DesktopClassTable& classes) : classes_(classes) {}

// Entries whose object is gone are dropped here, so the list does not grow with every object ever
// made. Serial numbers are not reused: they keep counting from 1.
std::shared_ptr<DesktopObject> DesktopStandIns::make(const std::string& classPath) {
    auto object = std::make_shared<DesktopObject>(classPath, nextSerial_++);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::weak_ptr<DesktopObject>& w) { return w.expired(); }),
                   objects_.end());
    objects_.push_back(object);
    return object;
}

std::shared_ptr<DesktopObject> DesktopStandIns::shared(const std::string& classPath) {
    // Creates an empty slot on first use. The reference stays valid during make(), which does not
    // touch the map.
    std::shared_ptr<DesktopObject>& slot = shared_[classPath];
    if (!slot) {
        slot = make(classPath);
    }
    return slot;
}

std::shared_ptr<DesktopObject> DesktopStandIns::newestBanner() const {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        std::shared_ptr<DesktopObject> o = it->lock();
        if (o && !o->removed && o->className() == HostClasses::kBannerAd) {
            return o;
        }
    }
    return nullptr;
}

std::shared_ptr<DesktopObject> DesktopStandIns::newestWebView() const {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        std::shared_ptr<DesktopObject> o = it->lock();
        // The class table decides, not a fixed class name, so any class with this method counts as
        // a web view.
        if (o && !o->removed && classes_.find(o->className(), "fromNativeUpdateURL")) {
            return o;
        }
    }
    return nullptr;
}

std::shared_ptr<DesktopObject> DesktopStandIns::shownKeyboard() const {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        std::shared_ptr<DesktopObject> o = it->lock();
        // A field must also be active; one that is merely made does not count.
        if (o && !o->removed && o->className() == HostClasses::kKeyboardInput && o->active) {
            return o;
        }
    }
    return nullptr;
}

void DesktopStandIns::restoreKeyboardText(int id, const std::string& text) {
    for (const std::weak_ptr<DesktopObject>& w : objects_) {
        std::shared_ptr<DesktopObject> o = w.lock();
        if (o && o->className() == HostClasses::kKeyboardInput && o->keyboardId == id) {
            o->text = text;
        }
    }
}

// Walks from the oldest, so if two live fields share an id, the one made first answers.
std::string DesktopStandIns::keyboardText(int id) const {
    for (const std::weak_ptr<DesktopObject>& w : objects_) {
        std::shared_ptr<DesktopObject> o = w.lock();
        if (o && !o->removed && o->className() == HostClasses::kKeyboardInput && o->keyboardId == id) {
            return o->text;
        }
    }
    return "";
}

// Items come oldest first. Whatever is visible and not a banner is listed as a web view, and
// `picture` stays null here.
std::vector<DesktopOverlayItem> DesktopStandIns::overlayItems() const {
    std::vector<DesktopOverlayItem> items;
    for (const std::weak_ptr<DesktopObject>& w : objects_) {
        std::shared_ptr<DesktopObject> o = w.lock();
        if (!o || o->removed || !o->visible) {
            continue;
        }
        DesktopOverlayItem item;
        item.x = o->x;
        item.y = o->y;
        item.width = o->width;
        item.height = o->height;
        item.serial = o->serial();
        if (o->className() == HostClasses::kBannerAd) {
            item.kind = "banner";
            // A banner placed at "top" reads "banner top (not loaded)" until its load state
            // becomes "loaded".
            item.label = "banner " + o->placement + (o->loadState == "loaded" ? "" : " (not loaded)");
        } else {
            item.kind = "webview";
            item.label = o->url + " (" + o->loadState + ")";
        }
        items.push_back(item);
    }
    return items;
}

// Records what was asked for, not the outcome: the player's result is not looked at.
void DesktopStandIns::playRadio(const std::string& stream) {
    radioPlaying_ = true;
    radioStream_ = stream;
    if (radio_ != nullptr) {
        radio_->play(stream);
    }
}

// The stream's address stays recorded after the stop.
void DesktopStandIns::stopRadio() {
    radioPlaying_ = false;
    if (radio_ != nullptr) {
        radio_->stop();
    }
}
