/*
 * Takes the compass listener slot on construction, gives it up on destruction, and passes headings
 * received in between to the delegate, dropping them when that is null.
 */
#include "tools/CompassReaderImpl.h"

#include "host/HostActivity.h"
#include "host/HostCallbacks.h"
#include "host/HostCompass.h"
#include "tools/CompassReaderDelegate.h"

CompassReaderImpl::CompassReaderImpl(CompassReaderDelegate* delegate)
    : delegate_(delegate), compass_(HostActivity::compassReader()) {
    HostCallbacks::sharedInstance()->compassSlot().set(this);
}

CompassReaderImpl::~CompassReaderImpl() {
    HostCallbacks::sharedInstance()->compassSlot().clear(this);
}

bool CompassReaderImpl::start() {
    // The null test comes first, so HostCompass is not asked to start without a compass object.
    return compass_ != nullptr && HostCompass::start();
}

void CompassReaderImpl::stop() {
    if (compass_ != nullptr) {
        HostCompass::stop();
    }
}

void CompassReaderImpl::onCompassReaderUpdate(float headingDegrees) {
    if (delegate_ != nullptr) {
        delegate_->onCompassUpdate(headingDegrees);
    }
}
