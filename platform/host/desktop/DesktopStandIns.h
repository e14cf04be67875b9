#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/DesktopObject.h"
#include "host/desktop/DesktopOverlayItem.h"

class DesktopClassTable;
class DesktopRadio;

// The recording stand-ins of the host's objects and devices: every object the host has made, newest
// last, the activity's shared ones, and the compass and radio state the library's calls set (the radio's
// calls also reach the real player). Not synchronised: the DesktopHost's lock guards it.
class DesktopStandIns {
public:
    // A web view is an object whose class has fromNativeUpdateURL in `classes`.
    explicit DesktopStandIns(const DesktopClassTable& classes);

    // A new object with the next serial number.
    std::shared_ptr<DesktopObject> make(const std::string& classPath);
    // The activity's one object of the class, made when first asked for.
    std::shared_ptr<DesktopObject> shared(const std::string& classPath);

    // The newest of each kind that is not removed; null when there is none.
    std::shared_ptr<DesktopObject> newestBanner() const;
    std::shared_ptr<DesktopObject> newestWebView() const;
    std::shared_ptr<DesktopObject> shownKeyboard() const;

    // Every field made with `id`, removed ones too, gets `text` back.
    void restoreKeyboardText(int id, const std::string& text);
    // The text of the field made with `id`; "" when there is none.
    std::string keyboardText(int id) const;
    std::vector<DesktopOverlayItem> overlayItems() const;

    void setCompassRunning(bool running) { compassRunning_ = running; }
    bool compassRunning() const { return compassRunning_; }
    // The real player the radio calls reach; null: they are only recorded.
    void setRadio(DesktopRadio* radio) { radio_ = radio; }
    void playRadio(const std::string& stream);
    void stopRadio();
    bool radioPlaying() const { return radioPlaying_; }
    const std::string& radioStream() const { return radioStream_; }

private:
    const DesktopClassTable& classes_;
    std::vector<std::weak_ptr<DesktopObject>> objects_;
    std::map<std::string, std::shared_ptr<DesktopObject>> shared_;
    int nextSerial_ = 1;
    bool compassRunning_ = false;
    bool radioPlaying_ = false;
    std::string radioStream_;
    DesktopRadio* radio_ = nullptr;
};
