#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Classes/ui/FrameUiFixture.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "events/EventsNotifier.h"
#include "host/HostCallbacks.h"
#include "ui/MessageDialog.h"
#include "ui/YesNoDialog.h"

using frame_ui_test::FrameUiTest;

namespace {

class Question : public YesNoDialogDelegate {
public:
    bool onYesNoDialogClickYes(YesNoDialog*) override { return true; }
    bool onYesNoDialogClickNo(YesNoDialog*) override { return true; }
    std::string yesNoDialogMessageString(YesNoDialog*) override { return "¿Quieres salir de la aplicación?"; }
};

// Draws the stage with the software renderer and keeps the picture beside the test binary.
class DialogScenario : public FrameUiTest {
protected:
    void SetUp() override {
        FrameUiTest::SetUp();
        // The resource pack's art and fonts when it is built, the fixture sheets otherwise.
        const std::string pack = TARVELO_PACK_DIR;
        if (std::filesystem::exists(pack + "/ui.pshs") ||
            std::filesystem::exists(pack + "/spritehelper/ui.pshs")) {
            eng::Files::instance()->setPackageRoot(pack);
            eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd", ""});
            resetCaches();
        }
        _renderer = eng::Renderer::createHeadless(1024, 768);
        std::filesystem::create_directories(FRAME_UI_SCREENSHOTS);
        EventsNotifier::sharedEventsNotifier()->registerHostCallbacks();
        BackKeyHandler::sharedBackKeyHandler();
    }
    void TearDown() override {
        HostCallbacks::sharedInstance()->resetSlots();
        FrameUiTest::TearDown();
    }
    eng::RGBA8 shoot(const std::string& name) {
        _renderer->renderStage(eng::RGBA8(40, 90, 160, 255));
        eng::Ptr<eng::Bitmap> screen(_renderer->readScreen());
        EXPECT_TRUE(screen && screen->savePng(std::string(FRAME_UI_SCREENSHOTS) + "/" + name));
        const std::vector<uint8_t> rgba = screen->rgba();
        const size_t centre = (static_cast<size_t>(384) * 1024 + 512) * 4;
        return eng::RGBA8(rgba[centre], rgba[centre + 1], rgba[centre + 2], rgba[centre + 3]);
    }
    // The host's back key, as the phone delivers it.
    void backKey() {
        HostCallbacks::sharedInstance()->nativeOnBackKeyPressed();
        _loop.frames(1);
        settle();
    }
    std::unique_ptr<eng::Renderer> _renderer;
};

TEST_F(DialogScenario, MessageAndYesNoDialogsOnTheOverlayCloseWithTheBackKey) {
    const eng::RGBA8 empty = shoot("dialogs_0_empty.png");
    EXPECT_EQ(eng::RGBA8(40, 90, 160, 255), empty);

    Question question;
    eng::Ptr<YesNoDialog> yesNo(YesNoDialog::create(&question));
    yesNo->show();
    eng::Ptr<MessageDialog> message(
        MessageDialog::create("Debes estar conectado para realizar esta acción.", 1));
    message->show();
    settle();
    EXPECT_NE(empty, shoot("dialogs_1_message_over_yes_no.png"));

    // The message dialog is on top and closable: the back key closes it and only it.
    backKey();
    EXPECT_EQ(nullptr, message->parent());
    ASSERT_NE(nullptr, yesNo->parent());
    EXPECT_NE(empty, shoot("dialogs_2_yes_no.png"));

    // The yes/no dialog swallows the back key; its "No" button closes it.
    backKey();
    ASSERT_NE(nullptr, yesNo->parent());
    eng::ImageBarItem* no = yesNo->noButton();
    ASSERT_NE(nullptr, no);
    _loop.tap(1, no->toWorld(eng::P2(no->contentSize().w * 0.5f, no->contentSize().h * 0.5f)));
    settle();
    EXPECT_EQ(nullptr, yesNo->parent());
    EXPECT_EQ(empty, shoot("dialogs_3_closed.png"));

    // Nothing left on the stack: the back key does nothing.
    backKey();
    EXPECT_EQ(0u, BackKeyHandler::sharedBackKeyHandler()->size());
}

}  // namespace
