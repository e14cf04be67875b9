#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/TextNode.h"
#include "scenedoc/Placeholder.h"

namespace eng {
class BarItem;
class ButtonBar;
class GlyphSheetText;
class GraphNode;
class InputBox;
class Motion;
class SwitchBarItem;
class TextBarItem;
class StrokeTextNode;
}  // namespace eng
namespace old {
class LevelHelperLoader;
class LHSprite;
}  // namespace old
struct FriendDTO;

// Layout on the 1024 x 768 design size and the factories of the common labels, buttons and small
// animations that every screen, dialog and panel uses. Enumerated arguments are plain ints: values outside
// a list give the documented fallback (no font, no outline, no sprite) instead of undefined behaviour.
class UIUtils : public eng::Counted {
public:
    enum LabelFont { kLabelFontLondrina = 0, kLabelFontHuggable = 1, kFontLondrina = 0, kFontHuggable = 1 };
    enum LabelColor {
        kLabelColorNone = 0,
        kLabelColorYellow = 1,
        kLabelColorBlue = 2,
        kLabelColorBrown = 3,
        kLabelColorBlack = 4,
        kLabelColorRed = 5,
        kLabelColorGreen = 6
    };
    enum LabelBMFontType { kLabelBMFontLondrina = 0 };
    enum LabelBMFontSize { kLabelBMFontSizeSmall = 0, kLabelBMFontSizeBig = 1 };
    enum GenericButtonSize { kGenericButtonSizeSmall = 0, kGenericButtonSizeBig = 1 };
    enum CloseButtonStyle { kCloseButtonStyleDefault = 0, kCloseButtonStyleAlternate = 1 };
    enum ScrollTipDirection { kScrollTipHorizontal = 0, kScrollTipVertical = 1 };
    enum ReplacePlaceholderOptions : unsigned {
        kReplaceNone = Placeholder::kNone,
        kReplaceScaleToSize = Placeholder::kScaleToSize,
        kReplaceSetContentSize = Placeholder::kSetContentSize,
        kReplaceScale = Placeholder::kScaleToSize,
        kReplaceContentSize = Placeholder::kSetContentSize,
    };
    enum RearrangeLevelType { kRearrangeProportional = 0, kRearrangeCentered = 1 };

    static constexpr const char* kUISheetDocument = "ui.pshs";
    static constexpr const char* kUISheet = "assets";

    static UIUtils* sharedUtils();
    void setUseRetinaResources(bool on) { _retina = on; }
    bool useRetinaResources() const { return _retina; }

    // --- design size and adaptation ---------------------------------------------------------------------
    static eng::Sz originalDesignSize();
    // The design width W of the running window (1024 on 4:3, about 1365 on 16:9).
    static float designWidth();
    static void scaleToScreenSize(eng::GraphNode* node);
    static void rearrangeLevel(eng::GraphNode* layer, int type);
    static void rearrangeSprite(eng::GraphNode* layer, const std::string& name);
    // `name` moves proportionally; every sprite of `others` moves by the same amount.
    static void rearrangeLevelAnchored(eng::GraphNode* layer, const std::string& name,
                                       const std::vector<std::string>& others);
    static void offsetLevelHelperSprites(old::LevelHelperLoader* loader);
    static void moveAnchorPoint(eng::GraphNode* node, const eng::P2& anchor);

    // --- placeholders ------------------------------------------------------------------------------------
    static void replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                   const eng::P2& anchor, unsigned options, bool remove);
    static void replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                   const eng::P2& anchor, unsigned options);
    static void replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                   const eng::P2& anchor);
    static void replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent);

    // --- labels ------------------------------------------------------------------------------------------
    static std::string fontNameForUIFont(int font);
    static std::string fontNameForUIFont2(int font);
    // The outline or stroke colour of a LabelColor; false for "no outline".
    static bool labelColor(int color, eng::RGB8& out);
    static bool labelColor(int color, eng::RGB8* out);
    // "fonts/londrina_bm/..." for the type and size; "" for an unknown type or size.
    static std::string bmFontFile(int type, int size);
    static eng::TextNode* labelTTF2(const std::string& text, int font, float size, int outlineColor,
                                    float outlineSize);
    static eng::StrokeTextNode* labelTTF(const std::string& text, int font, float size, int strokeColor,
                                         float strokeSize);
    static eng::GlyphSheetText* labelBM2(const std::string& text, int type, int size, const eng::Sz& box,
                                         float width = 0.f);
    static eng::GlyphSheetText* labelBM(const std::string& text, int type, int size, const eng::Sz& box,
                                        float width = 0.f);
    // Shrinks the label (never enlarges it) so that it fits into `box`.
    static void scaleLabelToFit(eng::GraphNode* label, const eng::Sz& box);

    // --- buttons and items -------------------------------------------------------------------------------
    // A sprite of the common UI sheet; nullptr when it is missing.
    static old::LHSprite* uiSprite(const std::string& name);
    // The names "boton_generico_<n>_A" / "_B"; false for an unknown size or colour.
    static bool genericButtonSpriteNames(int size, int color, std::string* normal, std::string* pressed);
    // (normal, pressed); both null for an unknown size or colour.
    static std::pair<old::LHSprite*, old::LHSprite*> genericButtonSprite(int size, int color);
    static eng::ImageBarItem* genericButton(int size, int color, eng::GraphNode* label,
                                            eng::GraphNode* pressedLabel = nullptr);
    static eng::ImageBarItem* closeButtonItem(int style = kCloseButtonStyleDefault);
    // A menu of one item that runs `action`: the size of the item (as scaled), anchored at `anchor`, the
    // item at its origin.
    static eng::ButtonBar* itemBar(eng::BarItem* item, std::function<void()> action, const eng::P2& anchor);
    // The style argument is not used: the menu always holds the default close item.
    static eng::ButtonBar* closeButtonMenu(eng::Counted* target, eng::Handler selector,
                                           int style = kCloseButtonStyleDefault);
    static eng::ImageBarItem* sessionStartItem();
    static constexpr float kSessionStartWaitSeconds = 5.f;
    static eng::TextBarItem* forgotPassItem();
    static eng::InputBox* loginEditBox(const eng::Sz& size);
    static eng::GraphNode* priceNode(int amount);
    static eng::SwitchBarItem* checkboxToggle();
    static old::LHSprite* modularLoading();
    static std::vector<eng::GraphNode*> boxItems(int count);
    static std::vector<eng::GraphNode*> friendsItems(const std::vector<FriendDTO>& friends, float height);
    static std::vector<eng::GraphNode*> friendsItemsSmall(const std::vector<FriendDTO>& friends,
                                                          float height);
    static eng::GraphNode* copy(eng::GraphNode* node, bool recursive);

    // --- animations --------------------------------------------------------------------------------------
    static eng::Motion* floatAroundAction(const eng::P2& offsetA, const eng::P2& offsetB);
    static eng::GraphNode* showScrollTip(eng::GraphNode* layer, const eng::P2& position, int direction);

private:
    bool _retina = false;
};
