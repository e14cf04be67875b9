/*
 * Builds the e-books dialog from its level document and opens the store page when its button is
 * tapped. init() loads the document, then swaps three named placeholder sprites for a title, a
 * text and a button made in code with localized texts. A placeholder the document lacks is
 * skipped, and the dialog still opens without that piece. The button leads to onLinkSelected(),
 * which needs a connection before it hands the address to the Navigator.
 */
#include "media/EBooksDialog.h"

#include "app/Navigator.h"
#include "app/ScreenArgs.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/StrokeTextNode.h"
#include "host/Analytics.h"
#include "host/HostActivity.h"
#include "i18n/Localization.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "service/URLsManager.h"
#include "ui/NoConnectionDialog.h"
#include "ui/UIUtils.h"

EBooksDialog* EBooksDialog::create() {
    return eng::make<EBooksDialog>();
}

EBooksDialog::EBooksDialog() {
    _closable = true;
}

bool EBooksDialog::init() {
    // The order matters: the loader used below to find the layer and the placeholders comes from
    // the document loaded here.
    if (!Dialog::init() || !loadFromLevelFile(kDocument)) {
        return false;
    }
    Localization* texts = Localization::getInstance();
    eng::GraphNode* main = loader()->layerWithUniqueName("MAIN_LAYER");
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("title_placeholder")) {
        if (eng::StrokeTextNode* title = UIUtils::labelTTF(texts->getLocalizedText(kTitleText),
                                                           UIUtils::kLabelFontLondrina, 60.f, 3, 2.f)) {
            // Fitted to the placeholder's frame because a translated title can be longer than the
            // original.
            UIUtils::scaleLabelToFit(title, Placeholder::frameOf(ph).size);
            UIUtils::replacePlaceholder(ph, title, main, eng::P2(0.f, 0.5f));
        }
    }
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("text_placeholder")) {
        if (eng::StrokeTextNode* blurb = UIUtils::labelTTF(texts->getLocalizedText(kBlurbText),
                                                           UIUtils::kLabelFontLondrina, 18.f, 3, 1.f)) {
            // The width is the placeholder's as drawn, so the scale counts: a 200-wide sprite at
            // scale 1.5 gives a box 300 wide. The height is passed as 0.
            blurb->setBox(eng::Sz(ph->contentSize().w * ph->scaleX(), 0.f));
            blurb->setAlign(eng::HAlign::Center, eng::VAlign::Top);
            UIUtils::replacePlaceholder(ph, blurb, main, eng::P2(0.5f, 0.5f));
        }
    }
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("go_button_placeholder")) {
        const std::string go = texts->getLocalizedText(kGoText);
        eng::GraphNode* label = UIUtils::labelTTF(go, UIUtils::kLabelFontLondrina, 70.f, 6, 1.f);
        // The pressed face is a second node with the same text and style, not the first label used
        // twice.
        eng::GraphNode* pressed = UIUtils::labelTTF(go, UIUtils::kLabelFontLondrina, 70.f, 6, 1.f);
        if (eng::ImageBarItem* button = UIUtils::genericButton(0, 0, label, pressed)) {
            button->setAction([this](eng::BarItem* sender) { onLinkSelected(sender); });
            // With the button at the bar's origin and the bar given the button's size, both cover
            // the same box, so placing the bar on the placeholder places the button exactly.
            button->setAnchor(eng::P2(0.f, 0.f));
            button->setPosition(0.f, 0.f);
            eng::ButtonBar* menu = eng::ButtonBar::create({button});
            menu->setContentSize(button->contentSize());
            UIUtils::replacePlaceholder(ph, menu, main, eng::P2(0.5f, 0.5f), UIUtils::kReplaceScale);
        }
    }
    return true;
}

void EBooksDialog::onEnter() {
    Dialog::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenEbooks);
}

void EBooksDialog::onLinkSelected(eng::BarItem* /*sender*/) {
    // Asked on each tap rather than when the dialog is built, since the connection can come and go
    // while it is open.
    if (!HostActivity::isConnectionAvailable()) {
        if (NoConnectionDialog* dialog = NoConnectionDialog::create()) {
            dialog->show(this);
        }
        return;
    }
    ScreenArgs args;
    args.origin = this;
    args.url = URLsManager::sharedURLsManager()->getURL(URLsManager::kEBooksStore);
    Navigator::sharedNavigator()->open(ScreenId::WebPage, args);
}
