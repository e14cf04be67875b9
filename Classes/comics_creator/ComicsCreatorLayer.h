#pragma once

#include <string>

#include "app/BaseLayer.h"
#include "comics_creator/CanvasDelegate.h"
#include "comics_creator/FormatsLayerDelegate.h"
#include "comics_creator/InterfaceListener.h"
#include "comics_creator/UndoHistory.h"
#include "engine/Ptr.h"
#include "storage/UserComicDTO.h"

namespace comicscreatorv2 {

class AssetSnapshot;
class Canvas;
class FormatsLayer;
class InterfaceLayer;

// The comics creator: the page over its background, the layout chooser of a new comic, the panels of
// controls, the undo history, and saving into the session's comics.
class ComicsCreatorLayer : public BaseLayer,
                           public InterfaceListener,
                           public CanvasDelegate,
                           public FormatsLayerDelegate {
public:
    static constexpr const char* kSaveFailedText = "Oops, hubo un error. Intenta nuevamente.";
    static constexpr const char* kPageFullText =
        "Tu historieta esta completa, debes eliminar objetos para incluir nuevos.";

    // A new comic: the layout chooser first.
    static ComicsCreatorLayer* create();
    // A stored comic; null when its document cannot be read.
    static ComicsCreatorLayer* create(const UserComicDTO& comic);
    bool init() override;
    bool initWithComic(const UserComicDTO& comic);

    long comicId() const { return comicId_; }
    Canvas* canvas() const { return canvas_.get(); }
    InterfaceLayer* interfaceLayer() const { return interface_.get(); }
    FormatsLayer* formatsLayer() const { return formats_.get(); }
    UndoHistory& history() { return history_; }

    // False when the undo history is full.
    bool addUndoAction(AssetSnapshot* snapshot);

    void onUndo() override;
    void onRedo() override;
    void onScaleUp() override;
    void onScaleDown() override;
    void onFlip() override;
    void onRotateCW() override;
    void onRotateCCW() override;
    void onDelete() override;
    void onAssetDropBegin(Asset* asset) override;
    void onAssetDropEnd(Asset* asset) override;
    // Stores the comic and leaves; a failed write shows a message and keeps the child here with the
    // comic as it is. The preview and the synchronisation mark follow only a stored document.
    void onSaveComic() override;
    void onCancelComic() override;
    bool handleBackKeyExit() override;

    void onCanvasAssetMoveBegin(Canvas* canvas, Asset* asset) override;
    void onCanvasAssetMoveEnd(Canvas* canvas, Asset* asset) override;
    void onCanvasCantInsertAsset(Canvas* canvas, Asset* asset) override;
    void onFormatsLayerSelectedFormat(FormatsLayer* layer, const ComicFormat& format) override;
    void onFormatsLayerCancel(FormatsLayer* layer) override;

    // Whether the last save stored the comic (for the runner's scenarios and tests).
    bool lastSaveSucceeded() const { return lastSaveSucceeded_; }

private:
    bool commonInit();
    void growCanvas();
    void showMessage(const std::string& text);
    // Snapshot of the selected asset, the step, and the snapshot recorded when the step succeeded.
    template <class Step>
    void recordStep(Step step);

    long comicId_ = -1;
    eng::Ptr<Canvas> canvas_;
    eng::Ptr<InterfaceLayer> interface_;
    eng::Ptr<FormatsLayer> formats_;
    UndoHistory history_;
    bool leaving_ = false;
    bool lastSaveSucceeded_ = false;
};

}  // namespace comicscreatorv2
