/*
 * Creates sprites from sprite documents and drives two independent timers on them, one for frame
 * animation and one for movement along a path. An animation is prepared first and then played; a
 * path is set first and then started. Each step adds elapsed time, carries any excess into the
 * next frame or lap, and updates the region or position. At the end the timer is stopped before
 * the observer is called, so the handler can start something new.
 */
#include "scenekit/LHSprite.h"

#include "engine/Log.h"
#include "engine/Stage.h"
#include "scenekit/LHBatch.h"
#include "scenekit/SheetImages.h"
#include "scenekit/SpriteDocumentCache.h"

#include <algorithm>
#include <cmath>

namespace old {

const char* const LHAnimationHasEndedNotification = "LHAnimationHasEndedNotification";
const char* const LHPathMovementHasEndedNotification = "LHPathMovementHasEndedNotification";

namespace {

// The two timers need different keys, so that cancelling one leaves the other running.
const char* const kAnimationKey = "LHSprite::animation";
const char* const kPathKey = "LHSprite::path";
// Frames shorter than this are shown for this long, so a document of zero delays still advances in
// finite steps.
constexpr double kShortestFrame = 1.0 / 1000.0;
constexpr float kPi = 3.14159265358979f;

}  // namespace

LHSprite* LHSprite::create() {
    return eng::make<LHSprite>();
}

bool LHSprite::init() {
    if (!eng::ImageNode::init()) {
        return false;
    }
    setAnchor(eng::P2(0.5f, 0.5f));
    return true;
}

LHSprite::~LHSprite() = default;

void LHSprite::cleanup() {
    // Clean-up drops this node's timers: the animation and the movement stop with them.
    animPlaying_ = false;
    // If the playing flag stayed true without a timer, a later playAnimation() would return early
    // and the sprite would stay frozen.
    pathMoving_ = false;
    eng::ImageNode::cleanup();
}

// Looks the frame up in the cached document, loads the sheet image and registers the sheet's
// frames before asking for the region. The sprite comes back without a parent, so the caller has
// to add it to a node.
LHSprite* LHSprite::spriteWithName(const std::string& spriteName, const std::string& sheetName,
                                   const std::string& spriteDocument) {
    auto doc = kit::SpriteDocumentCache::instance()->get(spriteDocument);
    const kit::SheetInfo* sheet = doc->sheet(sheetName);
    const kit::SpriteFrameInfo* frame = sheet ? doc->sprite(sheetName, spriteName) : nullptr;
    if (!frame) {
        eng::logf("scene kit: no sprite %s in sheet %s of %s", spriteName.c_str(), sheetName.c_str(),
                  spriteDocument.c_str());
        return nullptr;
    }
    LHSprite* sprite = create();
    if (!sprite) {
        return nullptr;
    }
    eng::Surface* surface = kit::SheetImages::load(sheet->image);
    kit::SheetImages::registerFrames(surface, *sheet);
    if (eng::ImageRegion* region = kit::SheetImages::region(surface, *frame)) {
        sprite->setRegion(region);
    } else {
        // Without a region there is no image to take a size from, so the document's size keeps
        // layout and touch areas intact.
        sprite->setContentSize(frame->spriteSize);
    }
    sprite->setUniqueName(spriteName);
    sprite->setSource(spriteDocument, sheetName, spriteName);
    return sprite;
}

// Unlike spriteWithName(), this loads no image: the region is cut from the batch's own surface,
// which the batch's children have to share.
LHSprite* LHSprite::batchSpriteWithName(const std::string& spriteName, LHBatch* batch) {
    if (!batch) {
        return nullptr;
    }
    auto doc = kit::SpriteDocumentCache::instance()->get(batch->spriteDocument());
    const kit::SpriteFrameInfo* frame = doc->sprite(batch->sheetName(), spriteName);
    if (!frame) {
        eng::logf("scene kit: no sprite %s in the sheet of batch %s", spriteName.c_str(),
                  batch->uniqueName().c_str());
        return nullptr;
    }
    LHSprite* sprite = create();
    if (!sprite) {
        return nullptr;
    }
    if (eng::ImageRegion* region = kit::SheetImages::region(batch->surface(), *frame)) {
        sprite->setRegion(region);
    } else {
        sprite->setContentSize(frame->spriteSize);
    }
    sprite->setUniqueName(spriteName);
    sprite->setSource(batch->spriteDocument(), batch->sheetName(), spriteName);
    batch->addChild(sprite);
    return sprite;
}

void LHSprite::setUniqueName(const std::string& name) {
    uniqueName_ = name;
    setName(name);
}

void LHSprite::setSource(const std::string& spriteDocument, const std::string& sheetName,
                         const std::string& spriteName) {
    spriteDocument_ = spriteDocument;
    sheetName_ = sheetName;
    spriteName_ = spriteName;
}

// --- frame animation ------------------------------------------------------------------------------

bool LHSprite::prepareAnimationNamed(const std::string& name, const std::string& spriteDocument) {
    auto doc = kit::SpriteDocumentCache::instance()->get(spriteDocument);
    const kit::AnimationInfo* anim = doc->animation(name);
    if (!anim) {
        eng::logf("scene kit: no animation %s in %s", name.c_str(), spriteDocument.c_str());
        return false;
    }
    const kit::SheetInfo* sheet = doc->sheet(anim->sheet);
    if (!sheet) {
        eng::logf("scene kit: animation %s names the missing sheet %s", name.c_str(), anim->sheet.c_str());
        return false;
    }
    // A batched sprite must keep drawing from its batch's texture.
    eng::Surface* surface = nullptr;
    // The parent decides the texture, so a sprite meant for a batch must be added to it before its
    // animation is prepared.
    if (auto* batch = dynamic_cast<LHBatch*>(parent()); batch && batch->surface()) {
        surface = batch->surface();
    } else {
        surface = kit::SheetImages::load(sheet->image);
    }
    std::vector<AnimFrame> frames;
    for (const auto& f : anim->frames) {
        // Frames the sheet lacks are dropped, so numberOfFrames() can be smaller than the
        // document's count and later frames move up.
        auto it = sheet->sprites.find(f.spriteName);
        if (it == sheet->sprites.end()) {
            eng::logf("scene kit: animation %s lacks the frame %s", name.c_str(), f.spriteName.c_str());
            continue;
        }
        AnimFrame frame;
        frame.region = kit::SheetImages::region(surface, it->second);
        // Delays are stored in units: 2 units at 0.1 seconds per unit show the frame for 0.2
        // seconds.
        frame.seconds = f.delayUnits * anim->delayPerUnit;
        frames.push_back(std::move(frame));
    }
    if (frames.empty()) {
        eng::logf("scene kit: animation %s has no frames", name.c_str());
        return false;
    }
    // The failure returns all lie above this line, which is why a failed call leaves a running
    // animation untouched. From here the old animation is replaced, and the new one waits for
    // playAnimation(). Speed and observer carry over.
    pauseAnimation();
    animName_ = name;
    animFrames_ = std::move(frames);
    // Has to be read before showAnimFrame(0) below replaces the region, or there would be nothing
    // to restore at the end.
    animOriginal_ = region();
    animLoop_ = anim->loop;
    animRepetitions_ = std::max(1, anim->repetitions);
    animRestore_ = anim->restoreOriginalFrame;
    animIndex_ = 0;
    animElapsed_ = 0.0;
    animPasses_ = 0;
    animEnded_ = false;
    showAnimFrame(0);
    return true;
}

// Resumes a paused animation at the frame and time where it stopped; one that has ended starts
// over from the first frame. Calling it during playback changes nothing.
void LHSprite::playAnimation() {
    if (animFrames_.empty() || animPlaying_) {
        return;
    }
    if (animEnded_) {
        restartAnimation();
    }
    animPlaying_ = true;
    every([this](float dt) { stepAnimation(dt); }, kAnimationKey, 0.f);
}

// Leaves the frame index, elapsed time and pass count alone, so that playAnimation() can continue
// from them.
void LHSprite::pauseAnimation() {
    animPlaying_ = false;
    cancel(kAnimationKey);
}

void LHSprite::restartAnimation() {
    if (animFrames_.empty()) {
        return;
    }
    animIndex_ = 0;
    animElapsed_ = 0.0;
    animPasses_ = 0;
    animEnded_ = false;
    showAnimFrame(0);
}

void LHSprite::setAnimationRepetitions(int repetitions) {
    animRepetitions_ = std::max(1, repetitions);
}

void LHSprite::setAnimationSpeed(float speed) {
    animSpeed_ = std::isfinite(speed) && speed > 0.f ? speed : 1.f;
}

// Target and method are stored as a pair: if either is null, both are cleared, which amounts to
// removing the observer.
void LHSprite::setAnimationHasEndedObserver(eng::Counted* target, eng::Handler method) {
    animObserver_ = method ? target : nullptr;
    animHandler_ = target ? method : nullptr;
}

void LHSprite::removeAnimationHasEndedObserver() {
    animObserver_ = nullptr;
    animHandler_ = nullptr;
}

// A frame without a region leaves the current image in place but still takes up its time in
// stepAnimation().
void LHSprite::showAnimFrame(size_t i) {
    if (i < animFrames_.size() && animFrames_[i].region) {
        setRegion(animFrames_[i].region.get());
    }
}

void LHSprite::stepAnimation(float dt) {
    if (!animPlaying_ || animFrames_.empty()) {
        return;
    }
    animElapsed_ += static_cast<double>(dt) * animSpeed_;
    for (;;) {
        double shown = std::max(kShortestFrame, static_cast<double>(animFrames_[animIndex_].seconds));
        if (animElapsed_ < shown) {
            break;
        }
        animElapsed_ -= shown;
        if (animIndex_ + 1 < animFrames_.size()) {
            showAnimFrame(++animIndex_);
            continue;
        }
        // Counts a pass after its last frame has had its full time. With 3 repetitions, passes 1
        // and 2 go back to frame 0 and the third ends the animation.
        ++animPasses_;
        if (animLoop_ || animPasses_ < animRepetitions_) {
            animIndex_ = 0;
            showAnimFrame(0);
            continue;
        }
        endAnimation();
        // Leaves at once, because the observer called by endAnimation() may have prepared another
        // animation or changed the frame list.
        return;
    }
}

void LHSprite::endAnimation() {
    pauseAnimation();
    // Set before the observer runs, so a handler that calls playAnimation() gets a restart from
    // frame 0.
    animEnded_ = true;
    if (animRestore_ && animOriginal_) {
        setRegion(animOriginal_.get());
    }
    if (animObserver_ && animHandler_) {
        // The observer may remove or release this sprite.
        eng::Ptr<LHSprite> keep(this);
        (animObserver_->*animHandler_)(this);
    }
}

// --- path movement --------------------------------------------------------------------------------

void LHSprite::setPath(const LHPathSettings& settings, std::vector<eng::P2> points) {
    // Stops the old movement before its points are replaced; the new one waits for
    // startPathMovement().
    stopPathMovement();
    path_ = settings;
    // Reversing the points once lets the rest of the code treat the front as the start, whichever
    // end was chosen.
    if (path_.startPoint == 1) {
        std::reverse(points.begin(), points.end());
    }
    pathPoints_ = std::move(points);
}

void LHSprite::startPathMovement() {
    if (pathPoints_.empty()) {
        eng::logf("scene kit: sprite %s has no path to move along", uniqueName_.c_str());
        return;
    }
    // With moveDelta the path is shifted to begin where the sprite stands. A sprite at (50, 50)
    // and a first point of (10, 20) give a base of (40, 30), so a path point of (30, 20) places it
    // at (70, 50). The base is taken anew at each start.
    pathBase_ = path_.moveDelta ? position() - pathPoints_.front() : eng::P2();
    pathAlong_ = 0.0;
    pathBack_ = false;
    pathMoving_ = true;
    // Puts the sprite on the first point, with its rotation and flips, without waiting for the
    // first timer step.
    placeOnPath(0.f, false);
    every([this](float dt) { stepPath(dt); }, kPathKey, 0.f);
}

void LHSprite::stopPathMovement() {
    pathMoving_ = false;
    cancel(kPathKey);
}

void LHSprite::setPathMovementHasEndedObserver(eng::Counted* target, eng::Handler method) {
    pathObserver_ = method ? target : nullptr;
    pathHandler_ = target ? method : nullptr;
}

void LHSprite::removePathMovementHasEndedObserver() {
    pathObserver_ = nullptr;
    pathHandler_ = nullptr;
}

// Adds up the straight legs: (0, 0), (3, 4), (3, 10) gives 5 + 6 = 11. Fewer than two points give
// 0.
float LHSprite::pathLength() const {
    float total = 0.f;
    for (size_t i = 1; i < pathPoints_.size(); ++i) {
        total += pathPoints_[i].distance(pathPoints_[i - 1]);
    }
    return total;
}

// Advances by distance and handles each end reached, even several in one step. On a path of length
// 200 with otherEnd set, a distance of 250 becomes 50 on the way back, which is 150 from the
// start.
void LHSprite::stepPath(float dt) {
    if (!pathMoving_) {
        return;
    }
    const double length = pathLength();
    pathAlong_ += static_cast<double>(dt) * path_.speed;
    while (pathAlong_ >= length) {
        // A zero length would keep the loop condition true for ever; the branches below leave the
        // loop in that case, after at most one turn back.
        pathAlong_ = length > 0.0 ? pathAlong_ - length : 0.0;
        if (path_.otherEnd && !pathBack_) {
            pathBack_ = true;
        } else if (path_.cyclic && length > 0.0) {
            // The next lap runs forward again. Without otherEnd the sprite jumps from the last
            // point to the first.
            pathBack_ = false;
        } else if (path_.cyclic) {
            // A path without length has nowhere to go; stay at its point.
            placeOnPath(0.f, false);
            return;
        } else {
            // The overshoot was already subtracted above, so the exact end is placed explicitly.
            // After a return trip this is the starting point.
            placeOnPath(static_cast<float>(length), pathBack_);
            stopPathMovement();
            if (pathObserver_ && pathHandler_) {
                eng::Ptr<LHSprite> keep(this);
                (pathObserver_->*pathHandler_)(this);
            }
            return;
        }
    }
    placeOnPath(static_cast<float>(pathAlong_), pathBack_);
}

// Converts a travelled distance into a position by using up the legs one after the other. On legs
// of 5 and 6, a distance of 8 leaves 3 for the second leg, so the sprite stands halfway along it.
void LHSprite::placeOnPath(float along, bool back) {
    if (pathPoints_.empty()) {
        return;
    }
    const float length = pathLength();
    float s = back ? length - along : along;
    eng::P2 at = pathPoints_.front();
    eng::P2 dir;
    for (size_t i = 1; i < pathPoints_.size(); ++i) {
        const eng::P2& a = pathPoints_[i - 1];
        const eng::P2& b = pathPoints_[i];
        float seg = a.distance(b);
        // Repeated points make a leg of length zero, which would divide by zero below and has no
        // direction.
        if (seg <= 0.f) {
            continue;
        }
        dir = b - a;
        // The last leg also takes a distance slightly beyond the end through rounding; the clamp
        // then holds the sprite at the last point.
        if (s <= seg || i + 1 == pathPoints_.size()) {
            float t = std::clamp(s / seg, 0.f, 1.f);
            at = a + dir * t;
            break;
        }
        s -= seg;
        at = b;
    }
    // The legs are walked in forward order even on the way back, so the direction of travel has to
    // be turned round.
    if (back) {
        dir = -dir;
    }
    setPosition(pathBase_ + at);
    if (dir.x != 0.f || dir.y != 0.f) {
        if (path_.orientation == 1) {
            // The angle is negated: travel straight up, (0, 1), gives -90 degrees and travel to
            // the right gives 0.
            setRotation(-std::atan2(dir.y, dir.x) * 180.f / kPi);
        }
        // Purely vertical travel says nothing about left or right, so the last horizontal flip
        // stays.
        if (path_.flipX && dir.x != 0.f) {
            setFlipX(dir.x < 0.f);
        }
        if (path_.flipY && dir.y != 0.f) {
            setFlipY(dir.y < 0.f);
        }
    }
}

}  // namespace old
