#pragma once

#include <memory>
#include <vector>

#include "app/BaseLayer.h"
#include "comics/LastComicsLoader.h"
#include "comics/LastComicsLoaderDelegate.h"
#include "engine/Ptr.h"
#include "ui/DialogDelegate.h"

namespace eng {
class TextNode;
}

// The daily comic: a sheet of paper over the running screen showing the newspaper's strips, newest
// first, with a wooden bar below that counts them ("HISTORIETA: i/N") between two arrows.
class LastComicsLayer : public BaseLayer, public LastComicsLoaderDelegate, public DialogDelegate {
public:
    static constexpr const char* kSpriteDocument = "lastcomics.pshs";
    static constexpr const char* kSheet = "objects";
    static constexpr int kComicTag = 101;
    static constexpr const char* kCounterText = "HISTORIETA";
    static constexpr const char* kErrorText =
        "¡Ups! No pudimos traer la historieta del día. Vuelve a intentarlo más tarde.";

    static LastComicsLayer* create();
    LastComicsLayer();
    ~LastComicsLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void showComic(int index);
    // Towards the newer strips (left arrow) and the older ones (right arrow).
    void next();
    void previous();
    void onLeftSelected(eng::Counted* sender);
    void onRightSelected(eng::Counted* sender);
    void onCloseSelected(eng::Counted* sender);
    void cancelLoading(eng::Counted* sender);
    bool handleBackKeyExit() override;
    bool onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;

    void onLastComicsLoaderStarted(LastComicsLoader* loader) override;
    void onLastComicsLoaderFinished(LastComicsLoader* loader,
                                    const std::vector<eng::Bitmap*>& images) override;
    void onLastComicsLoaderError(LastComicsLoader* loader) override;
    void onDialogDismiss(Dialog* dialog) override;

    int shownIndex() const { return index_; }
    size_t comicCount() const { return comics_.size(); }
    eng::GraphNode* page() const { return page_.get(); }
    eng::TextNode* label() const { return label_.get(); }
    LastComicsLoader& loader() { return *loader_; }

private:
    void close();

    int index_ = -1;
    eng::Ptr<eng::GraphNode> page_;
    eng::Ptr<eng::TextNode> label_;
    std::vector<eng::Ptr<eng::GraphNode>> comics_;
    std::unique_ptr<LastComicsLoader> loader_;
};
