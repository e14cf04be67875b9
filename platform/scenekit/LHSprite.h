#pragma once

#include "engine/Counted.h"
#include "engine/Ptr.h"
#include "engine/render/ImageNode.h"
#include "scenekit/LHPathSettings.h"

#include <string>
#include <vector>

namespace old {

class LHBatch;

// Names of the kit's end notifications, as the observers' senders know them.
extern const char* const LHAnimationHasEndedNotification;
extern const char* const LHPathMovementHasEndedNotification;

// A sprite of a scene or sprite document, anchored at its centre, with a unique name, a frame animation
// and a path movement. An empty one (create()) draws nothing and serves as a touch area or a container.
class LHSprite : public eng::ImageNode {
public:
    static LHSprite* create();
    bool init() override;
    ~LHSprite() override;
    void cleanup() override;

    // A sprite of a sprite document's sheet, its texture from the shared cache. nullptr (and a log line)
    // when the document, the sheet or the sprite is missing. A sheet image that cannot be loaded gives a
    // sprite of the right size without an image.
    static LHSprite* spriteWithName(const std::string& spriteName, const std::string& sheetName,
                                    const std::string& spriteDocument);
    // A sprite of the batch's sheet, added to the batch; nullptr (and a log line) when the sheet lacks it.
    static LHSprite* batchSpriteWithName(const std::string& spriteName, LHBatch* batch);

    const std::string& uniqueName() const { return uniqueName_; }
    void setUniqueName(const std::string& name);
    const std::string& spriteDocument() const { return spriteDocument_; }
    const std::string& sheetName() const { return sheetName_; }
    const std::string& spriteName() const { return spriteName_; }
    void setSource(const std::string& spriteDocument, const std::string& sheetName,
                   const std::string& spriteName);

    // --- frame animation ------------------------------------------------------------------------
    // Loads an animation of a sprite document and shows its first frame; the loop, repetitions and
    // restore settings come from the document (change them with the setters below). False (and a log
    // line) when the animation or all of its frames are missing; the sprite is then left unchanged.
    bool prepareAnimationNamed(const std::string& name, const std::string& spriteDocument);
    void playAnimation();
    void pauseAnimation();
    // Back to the first frame and the first repetition; a playing animation goes on playing.
    void restartAnimation();
    // The prepared animation's name, "" when none.
    std::string animationName() const { return animName_; }
    bool isAnimationPlaying() const { return animPlaying_; }
    int currentFrame() const { return static_cast<int>(animIndex_); }
    int numberOfFrames() const { return static_cast<int>(animFrames_.size()); }
    void setAnimationLoop(bool loop) { animLoop_ = loop; }
    // Passes played before the animation ends (at least 1).
    void setAnimationRepetitions(int repetitions);
    void setAnimationRestoreOriginalFrame(bool restore) { animRestore_ = restore; }
    // Playback rate: 2 plays twice as fast. Non-positive values mean 1.
    void setAnimationSpeed(float speed);
    bool animationLoop() const { return animLoop_; }
    int animationRepetitions() const { return animRepetitions_; }
    // Called with this sprite as sender each time a non-looping animation has played its repetitions.
    // The target is not retained.
    void setAnimationHasEndedObserver(eng::Counted* target, eng::Handler method);
    void removeAnimationHasEndedObserver();

    // --- path movement --------------------------------------------------------------------------
    // Points in window coordinates.
    void setPath(const LHPathSettings& settings, std::vector<eng::P2> points);
    const LHPathSettings& pathSettings() const { return path_; }
    std::string pathUniqueName() const { return path_.name; }
    // Starts from the path's start; does nothing (with a log line) when the sprite has no path points.
    void startPathMovement();
    void stopPathMovement();
    bool isPathMoving() const { return pathMoving_; }
    // Called with this sprite as sender when a movement that is not cyclic reaches its end.
    void setPathMovementHasEndedObserver(eng::Counted* target, eng::Handler method);
    void removePathMovementHasEndedObserver();

private:
    struct AnimFrame {
        eng::Ptr<eng::ImageRegion> region;
        float seconds = 0.f;
    };

    void stepAnimation(float dt);
    void showAnimFrame(size_t i);
    void endAnimation();
    void stepPath(float dt);
    void placeOnPath(float along, bool back);
    float pathLength() const;

    std::string uniqueName_;
    std::string spriteDocument_;
    std::string sheetName_;
    std::string spriteName_;

    std::string animName_;
    std::vector<AnimFrame> animFrames_;
    eng::Ptr<eng::ImageRegion> animOriginal_;
    bool animLoop_ = false;
    int animRepetitions_ = 1;
    bool animRestore_ = false;
    float animSpeed_ = 1.f;
    size_t animIndex_ = 0;
    double animElapsed_ = 0.0;
    int animPasses_ = 0;
    bool animPlaying_ = false;
    bool animEnded_ = false;
    eng::Counted* animObserver_ = nullptr;
    eng::Handler animHandler_ = nullptr;

    LHPathSettings path_;
    std::vector<eng::P2> pathPoints_;  // in travel order
    eng::P2 pathBase_;
    double pathAlong_ = 0.0;
    bool pathBack_ = false;
    bool pathMoving_ = false;
    eng::Counted* pathObserver_ = nullptr;
    eng::Handler pathHandler_ = nullptr;
};

}  // namespace old
