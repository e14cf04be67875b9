#pragma once

#include <string>
#include <vector>

#include "account/SessionObserver.h"
#include "comics/UserComicDialogDelegate.h"
#include "media/ImageGalleryScene.h"
#include "storage/DAOObserver.h"
#include "storage/UserComicDTO.h"

namespace eng {
class BarItem;
class ButtonBar;
}  // namespace eng

class UserComicsDAO;

// The wall of the child's own comics: tap one to share, delete or edit it; "Nueva historieta" starts
// a new one while the store has room. The wall follows the comics table of the current session.
//
// It watches the session's comics table while it is shown, and lets go of it when that session ends: the
// table goes with its session.
class ComicsGalleryScene : public ImageGalleryScene,
                           public UserComicDialogDelegate,
                           public DAOObserver,
                           public SessionObserver {
public:
    static constexpr const char* kNewComicText = "Nueva historieta";
    static constexpr const char* kLoadImagesKey = "ComicsGalleryScene::loadImages";

    static ComicsGalleryScene* create();
    ~ComicsGalleryScene() override;
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    std::vector<eng::GraphNode*> images(const eng::Sz& cellSize) override;
    void onImageSelected(eng::GraphNode* picture) override;
    void onLoadImagesFinished() override;
    void onCreateSelected(eng::BarItem* sender);
    void onDAODataChanged(const std::string& table) override;
    void onSessionStarted(Session* session) override;
    void onSessionEnded(Session* session) override;
    // Hands the comic's page, drawn at full size, to the host's share.
    bool shareComic(const UserComicDTO& comic);

    bool onShareComicSelected(UserComicDialog* dialog, const UserComicDTO& comic) override;
    bool onDeleteComicSelected(UserComicDialog* dialog, const UserComicDTO& comic) override;
    bool onEditComicSelected(UserComicDialog* dialog, const UserComicDTO& comic) override;

    eng::ButtonBar* newComicMenu() const { return newComic_; }
    size_t comicsOnWall() const { return shown_; }

private:
    UserComicsDAO* dao() const;
    void observe(bool on);

    eng::ButtonBar* newComic_ = nullptr;
    UserComicsDAO* observed_ = nullptr;
    size_t shown_ = 0;
};
