/*
 * Stands between the host's radio callbacks and one observer. Commands go straight to the host,
 * while events come in through the radio slot, which points to this player and not to the
 * observer, and are passed on only while an observer is set.
 */
#include "media/RadioPlayer.h"

#include "host/HostCallbacks.h"
#include "host/HostRadio.h"
#include "media/RadioPlayerObserver.h"
#include "service/URLsManager.h"

RadioPlayer* RadioPlayer::sharedRadioPlayer() {
    static RadioPlayer player;
    return &player;
}

void RadioPlayer::play() {
    // The address is asked for on each call and not kept here.
    const std::string stream = URLsManager::sharedURLsManager()->getURL(URLsManager::kRadioStream);
    if (!stream.empty()) {
        HostRadio::play(stream);
    }
}

void RadioPlayer::stop() {
    HostRadio::stop();
}

void RadioPlayer::setObserver(RadioPlayerObserver* observer) {
    observer_ = observer;
    // Setting null empties the slot as well; a new observer simply replaces the old one.
    HostCallbacks::sharedInstance()->radioSlot().set(observer != nullptr ? this : nullptr);
}

void RadioPlayer::removeObserver(RadioPlayerObserver* observer) {
    // An observer that was already replaced can be destroyed without cutting off its successor.
    if (observer_ != nullptr && observer_ == observer) {
        observer_ = nullptr;
        HostCallbacks::sharedInstance()->radioSlot().clear(this);
    }
}

void RadioPlayer::onHostRadioReadyToPlay() {
    if (observer_ != nullptr) {
        observer_->onReadyToPlay();
    }
}

void RadioPlayer::onHostRadioLoadError() {
    if (observer_ != nullptr) {
        observer_->onLoadError();
    }
}

void RadioPlayer::onHostRadioMetadataReceived(const std::string& text) {
    if (observer_ != nullptr) {
        observer_->onMetadataReceived(text);
    }
}

void RadioPlayer::onHostRadioBufferingBegan() {
    if (observer_ != nullptr) {
        observer_->onBufferingBegan();
    }
}

void RadioPlayer::onHostRadioBufferingEnded() {
    if (observer_ != nullptr) {
        observer_->onBufferingEnded();
    }
}
