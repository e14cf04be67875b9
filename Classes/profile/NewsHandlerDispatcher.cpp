/*
 * Hands pictures gathered under a mutex to a call posted on the engine's scheduler, which turns
 * them into dialogs. Pictures pile up until that call runs, so one added after dispatch() but
 * before the call still goes with it, while a later one waits for another dispatch().
 */
#include "profile/NewsHandlerDispatcher.h"

#include <utility>

#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "profile/NewsDialog.h"
#include "profile/NewsRecord.h"

void NewsHandlerDispatcher::add(Picture picture) {
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_.push_back(std::move(picture));
}

size_t NewsHandlerDispatcher::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pictures_.size();
}

void NewsHandlerDispatcher::dispatch(std::function<void()> done) {
    eng::Stage::instance()->scheduler()->post(this, kCallbackKey, [this, done]() {
        std::vector<Picture> pictures;
        {
            // The lock covers only the swap, so an add() from another thread isn't held up while
            // the dialogs are being built.
            std::lock_guard<std::mutex> lock(mutex_);
            pictures.swap(pictures_);
        }
        present(std::move(pictures));
        if (done) {
            done();
        }
    });
}

size_t NewsHandlerDispatcher::present(std::vector<Picture> pictures) {
    // Recorded before any dialog: a run that ends with the app still counts these as seen.
    std::vector<std::string> ids;
    for (const Picture& picture : pictures) {
        ids.push_back(picture.newsId);
    }
    NewsRecord::saveNewsIds(ids);

    size_t shown = 0;
    for (Picture& picture : pictures) {
        eng::Bitmap* image = eng::Bitmap::createFromRows(std::move(picture.rows));
        if (image == nullptr) {
            continue;
        }
        if (NewsDialog* dialog = NewsDialog::create(image)) {
            dialog->show();
            ++shown;
        }
    }
    return shown;
}
