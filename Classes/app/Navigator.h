#pragma once

#include <functional>
#include <map>

#include "app/ScreenArgs.h"
#include "app/ScreenIds.h"

class BaseLayer;

// The navigation seam: a screen opens another by its identifier, never by including its scene. The
// app's start-up, the only code that knows every screen, registers one opener per identifier; a screen
// nobody registered yet is "not available" and opening it does nothing.
//
// Drawing thread only. Openers run inside open(); a scene change they make takes effect at the next
// frame's scene step, as every stage change does.
class Navigator {
public:
    // Makes the screen and presents it (usually push() or replace()); false when it could not.
    using Opener = std::function<bool(const ScreenArgs&)>;
    // Whether `feature` may open now; when not, it has already told the child why (a dialog on
    // args.origin, or args.onNeedsSession).
    using AccessGate = std::function<bool(int feature, const ScreenArgs& args)>;

    static Navigator* sharedNavigator();

    // A later registration of the same identifier replaces the earlier one.
    void registerScreen(ScreenId id, Opener opener);
    bool isAvailable(ScreenId id) const;
    void setAccessGate(AccessGate gate);
    // Forgets every opener and the gate (tests; the end of a run).
    void clear();

    // What a tap on the screen's door does: the access check of the identifier (or of args.accessFeature
    // when given), then the opener. The check runs even for a screen that is not available yet, as the
    // home's hotspots always have; it then opens nothing. False when refused or not available.
    bool open(ScreenId id, const ScreenArgs& args = ScreenArgs());
    // open(ScreenId::Home): back to the hub from wherever the child is.
    bool goHome();

    // How openers present a screen layer: its sceneWithTransition() pushed over the running scene, or
    // put in its place. False for a null layer.
    static bool push(BaseLayer* screen);
    static bool replace(BaseLayer* screen);

private:
    std::map<ScreenId, Opener> openers_;
    AccessGate gate_;
};
