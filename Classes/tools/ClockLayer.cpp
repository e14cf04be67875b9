/*
 * Builds the clock face by swapping named placeholders of a level document for labels and
 * switches, then refreshes them from a replaceable time source. init() creates every part once and
 * ends with a direct tick(), which is the one place where the time is read and the texts and day
 * switches are set. Parts that could not be made or placed are skipped, so the clock runs with
 * whatever the document provides.
 */
#include "tools/ClockLayer.h"

#include <sstream>
#include <string>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/controls/TextBarItem.h"
#include "engine/render/TextNode.h"
#include "i18n/Localization.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "tools/ToolDocument.h"
#include "ui/UIUtils.h"

namespace {

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct, so no static buffer is shared with other callers.
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

eng::TextNode* timeLabel(const std::string& text) {
    return UIUtils::labelTTF2(text, UIUtils::kLabelFontLondrina, 80.f, UIUtils::kLabelColorBlack, 1.f);
}

}  // namespace

ClockLayer* ClockLayer::create() {
    return eng::make<ClockLayer>();
}

// Set in the constructor because init() already calls tick(). A replacement must be callable, as
// invoking an empty std::function throws.
ClockLayer::ClockLayer() : timeSource_(&localNow) {}

ClockLayer::~ClockLayer() = default;

bool ClockLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    setAnchorIgnored(false);
    loader_ = ToolDocument::load(kDocument, this);
    // The texts "12" and "30" are only initial; the tick() at the end of init() overwrites them.
    hours_ = timeLabel("12");
    minutes_ = timeLabel("30");
    divider_ = timeLabel(":");
    ToolDocument::replace(loader_.get(), "ph_hours", hours_.get(), this);
    ToolDocument::replace(loader_.get(), "ph_mins", minutes_.get(), this);
    if (ToolDocument::replace(loader_.get(), "ph_div", divider_.get(), this)) {
        divider_->run(eng::make<eng::Forever>(eng::make<eng::Blink>(1.f, 1u)));
    }

    const std::string font = UIUtils::fontNameForUIFont(UIUtils::kLabelFontLondrina);
    // The translated list must keep Sunday first, because tick() matches positions with tm_wday.
    // The first letter goes to ph_day_1, the second to ph_day_2, and so on.
    std::stringstream letters(Localization::getInstance()->getLocalizedText("D,L,M,M,J,V,S"));
    std::string letter;
    int n = 0;
    while (std::getline(letters, letter, ',')) {
        ++n;
        eng::TextBarItem* off =
            eng::TextBarItem::create(letter, font, 40.f, eng::RGB8(234, 152, 73), eng::RGB8(234, 152, 73));
        eng::TextBarItem* on =
            eng::TextBarItem::create(letter, font, 40.f, eng::RGB8(47, 203, 62), eng::RGB8(47, 203, 62));
        // The order fixes the indices tick() uses: 0 is off, 1 is on.
        eng::SwitchBarItem* toggle = eng::SwitchBarItem::create({off, on});
        eng::ButtonBar* menu = ToolDocument::menuOf(toggle);
        // Disabled so that a tap cannot switch a day; the state comes from tick() alone.
        menu->setEnabled(false);
        if (ToolDocument::replace(loader_.get(), "ph_day_" + std::to_string(n), menu, this)) {
            days_.emplace_back(toggle);
        }
    }

    if (eng::TextNode* title =
            UIUtils::labelTTF2(Localization::getInstance()->getLocalizedText("ALARMA"),
                               UIUtils::kLabelFontLondrina, 50.f, UIUtils::kLabelColorBlue, 1.f)) {
        title->setVisible(false);
        ToolDocument::replace(loader_.get(), "ph_alarm_title", title, this);
    }
    old::LHSprite* alarmOff = ToolDocument::sprite("gtool_4_alarm_off");
    old::LHSprite* alarmOn = ToolDocument::sprite("gtool_4_alarm_on");
    if (alarmOff != nullptr && alarmOn != nullptr) {
        eng::SwitchBarItem* alarm = eng::SwitchBarItem::create(
            {eng::ImageBarItem::create(alarmOff), eng::ImageBarItem::create(alarmOn)});
        eng::ButtonBar* menu = ToolDocument::menuOf(alarm);
        menu->setVisible(false);
        ToolDocument::replace(loader_.get(), "ph_alarm_button", menu, this);
    }
    scheduleTick();
    // Shows the real time at once, without waiting for the first scheduled tick.
    tick(0.f);
    return true;
}

void ClockLayer::tick(float) {
    const std::tm now = timeSource_();
    if (hours_) {
        hours_->setText(std::to_string(now.tm_hour));
    }
    if (minutes_) {
        minutes_->setText(std::to_string(now.tm_min));
    }
    for (size_t i = 0; i < days_.size(); ++i) {
        // tm_wday counts from Sunday as 0, so on a Wednesday the switch at index 3 gets 1 and the
        // others 0.
        days_[i]->setIndex(static_cast<int>(i) == now.tm_wday ? 1 : 0);
    }
}
