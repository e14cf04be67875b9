/*
 * Builds an outlined text node and fills it from a session, shrinking it when the text is too
 * wide.
 */
#include "home/ParallaxSessionLabel.h"

#include "account/Session.h"
#include "i18n/Localization.h"
#include "ui/UIUtils.h"

ParallaxSessionLabel* ParallaxSessionLabel::create() {
    auto* label = new ParallaxSessionLabel();
    if (!label->initLabel()) {
        // autorelease() has not been called yet, so a failed label is deleted by hand.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool ParallaxSessionLabel::initLabel() {
    if (!eng::TextNode::init("", UIUtils::fontNameForUIFont(kFont), kFontSize, eng::Sz(), eng::HAlign::Center,
                             eng::VAlign::Top)) {
        return false;
    }
    setFill(eng::RGB8(68, 51, 34));
    setStroke(eng::RGB8(153, 136, 102), 2.f);
    return true;
}

std::string ParallaxSessionLabel::getNoSessionText() {
    return Localization::getInstance()->getLocalizedText("INICIAR SESIÓN");
}

void ParallaxSessionLabel::populateWithSession(const Session* session) {
    if (session != nullptr && !session->isAnonymousSession()) {
        setText(session->getUsername());
    } else {
        setText(getNoSessionText());
    }
    const float width = contentSize().w;
    // A text 400 wide gets 300 / 400 = 0.75; the 1 restores full size when a short name follows a
    // long one.
    setScale(width > kMaxWidth ? kMaxWidth / width : 1.f);
}
