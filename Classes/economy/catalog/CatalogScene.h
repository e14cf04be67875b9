#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GridMenuLayer.h"
#include "economy/catalog/CatalogBuyer.h"
#include "economy/catalog/CatalogBuyerDelegate.h"
#include "economy/catalog/ConfirmCatalogBuyDialogDelegate.h"
#include "economy/catalog/InsufficientGemsDialogDelegate.h"
#include "images/ExternalImageLoader.h"
#include "images/ExternalImageLoaderTarget.h"
#include "service/TarveloRequestAsyncDelegate.h"
#include "storage/CatalogItemsDAO.h"

namespace eng {
class SceneRoot;
}

// The exclusive catalogue: a 3-column grid of the items the service offers, each with its price and its
// picture from the network (cached), bought with gems after a confirmation. The catalogue is fetched once
// per visit while the app's copy is empty. The gem balance is shown beside the title.
class CatalogScene : public GridMenuLayer,
                     public TarveloRequestAsyncDelegate,
                     public CatalogBuyerDelegate,
                     public ConfirmCatalogBuyDialogDelegate,
                     public InsufficientGemsDialogDelegate,
                     public ExternalImageLoaderTarget {
public:
    static constexpr long kCatalogRequest = 1;
    static constexpr int kLoadingTag = 102;
    static constexpr int kPictureTag = 103;
    static constexpr const char* kBuyFuncKey = "CatalogScene::buy";
    static constexpr const char* kCatalogErrorMessage =
        "¡Ups! Hubo un problema con el catálogo exclusivo. Vuelve a intentarlo más tarde.";
    static constexpr const char* kBuyFinishedMessage = "¡Felicitaciones! Has adquirido un objeto exclusivo.";
    static constexpr const char* kBuyErrorMessage =
        "¡Ups! Hubo un problema. No has adquirido el objeto exclusivo, vuelve a intentarlo mas tarde.";

    static CatalogScene* create();
    // A new scene holding a new catalogue.
    static eng::SceneRoot* scene();

    CatalogScene();
    ~CatalogScene() override;
    bool init() override;

    std::string getTitle() override;
    int getGridColumns() override { return 3; }
    std::vector<eng::GraphNode*> getGridItems() override;
    void onSelectItem(GridView* grid, eng::GraphNode* item) override;
    void onUnselectItem(GridView* grid, eng::GraphNode* item) override;
    void onActivateItem(GridView* grid, eng::GraphNode* item) override;
    void onSelectClose();

    void onEnter() override;
    void onExit() override;

    void onTarveloRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>& request) override;
    void onTarveloRequestFinish(long tag, const httphelper::Response& response) override;
    void onTarveloRequestError(long tag, const httphelper::Response& response, ErrorReason reason) override;
    void onTarveloRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

    void onCatalogBuyFinished(CatalogBuyer* buyer) override;
    void onCatalogBuyInsufficientGems(CatalogBuyer* buyer, unsigned long missingGems) override;
    void onCatalogBuyError(CatalogBuyer* buyer) override;

    bool onConfirmCatalogBuyDialogClickBuy(ConfirmCatalogBuyDialog* dialog) override;
    bool onConfirmCatalogBuyDialogClickCancel(ConfirmCatalogBuyDialog* dialog) override;

    void onExternalImageLoaderStarted(ExternalImageLoader* loader, int tag) override;
    void onExternalImageLoaderReceivedImage(ExternalImageLoader* loader, eng::Bitmap* image, bool fromCache,
                                            int tag) override;
    void onExternalImageLoaderError(ExternalImageLoader* loader, int tag) override;

    // The cells of the grid shown now, in catalogue order.
    const std::vector<eng::GraphNode*>& cells() const { return cells_; }
    CatalogBuyer* buyer() const { return buyer_.get(); }
    ExternalImageLoader* imageLoader() const { return images_.get(); }
    bool catalogRequested() const { return catalogRequested_; }
    eng::GraphNode* gemsNode() const { return gemsNode_; }

private:
    eng::GraphNode* cellAt(int index) const;
    // The balance beside the title, made again after it changed.
    void refreshGems();

    CatalogItemsDAO catalog_;
    std::unique_ptr<ExternalImageLoader> images_;
    std::unique_ptr<CatalogBuyer> buyer_;
    std::vector<eng::GraphNode*> cells_;
    eng::GraphNode* gemsSlot_ = nullptr;
    eng::GraphNode* gemsNode_ = nullptr;
    bool catalogRequested_ = false;
    // Picture loads were cancelled when the screen left; they start again when it comes back.
    bool picturesInterrupted_ = false;
};
