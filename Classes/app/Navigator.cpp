#include "app/Navigator.h"

#include "app/BaseLayer.h"
#include "engine/Stage.h"

Navigator* Navigator::sharedNavigator() {
    static Navigator navigator;
    return &navigator;
}

void Navigator::registerScreen(ScreenId id, Opener opener) {
    if (opener) {
        openers_[id] = std::move(opener);
    } else {
        openers_.erase(id);
    }
}

bool Navigator::isAvailable(ScreenId id) const {
    return openers_.count(id) != 0;
}

void Navigator::setAccessGate(AccessGate gate) {
    gate_ = std::move(gate);
}

void Navigator::clear() {
    openers_.clear();
    gate_ = nullptr;
}

bool Navigator::open(ScreenId id, const ScreenArgs& args) {
    const int feature =
        args.accessFeature != ScreenIds::kNoAccessCheck ? args.accessFeature : ScreenIds::accessFeature(id);
    if (feature != ScreenIds::kNoAccessCheck && gate_) {
        // The gate may show a dialog that outlives this call: keep our own copy of it.
        const AccessGate gate = gate_;
        if (!gate(feature, args)) {
            return false;
        }
    }
    auto it = openers_.find(id);
    if (it == openers_.end()) {
        return false;
    }
    // An opener may register screens itself (a test's, a lazily built one): call a copy.
    const Opener opener = it->second;
    return opener(args);
}

bool Navigator::goHome() {
    return open(ScreenId::Home);
}

bool Navigator::push(BaseLayer* screen) {
    if (screen == nullptr) {
        return false;
    }
    eng::Stage::instance()->push(screen->sceneWithTransition());
    return true;
}

bool Navigator::replace(BaseLayer* screen) {
    if (screen == nullptr) {
        return false;
    }
    eng::Stage::instance()->replace(screen->sceneWithTransition());
    return true;
}
