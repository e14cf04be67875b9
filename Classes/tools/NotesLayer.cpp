/*
 * Shows a main, a list and a note page under one root node, with showPage swapping them, and moves
 * notes between the pages and the current session's store. Choosing a list entry or the new-note
 * button sets noteId_ and noteText_, which updateNewNotes puts on the note page; going back is
 * what saves the text. A noteId_ of -1 stands for a note not yet stored. Keyboard events from the
 * text field and from KeyboardCenter meet in setKeyboardShown, which slides the root. The handlers
 * rely on init having built the pages.
 */
#include "tools/NotesLayer.h"

#include <utility>
#include <vector>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/KeyboardCenter.h"
#include "engine/controls/TextBarItem.h"
#include "engine/controls/TextEntry.h"
#include "engine/render/StrokeTextNode.h"
#include "i18n/Localization.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "storage/UserNotesDAO.h"
#include "sync/UserDataSynchronizer.h"
#include "tools/NoteItemInfo.h"
#include "tools/ToolDocument.h"
#include "ui/UIUtils.h"

namespace {

constexpr float kMoveSeconds = 0.2f;
const eng::RGB8 kGreen(46, 130, 25);
const eng::RGB8 kOrange(205, 123, 46);
const eng::RGB8 kDarkGreen(57, 115, 27);

std::string tr(const std::string& text) {
    return Localization::getInstance()->getLocalizedText(text);
}

eng::TextBarItem* textItem(const std::string& text, float size, const eng::RGB8& color) {
    return eng::TextBarItem::create(text, UIUtils::fontNameForUIFont(UIUtils::kLabelFontLondrina), size,
                                    color, color);
}

// May be null, and so may the notes store it offers; callers test both before use.
Session* session() {
    return SessionManager::instance()->currentSession();
}

// Counts UTF-8 continuation bytes so a cut never splits a character.
size_t utf8Cut(const std::string& text, size_t bytes) {
    if (bytes >= text.size()) {
        return text.size();
    }
    // Steps back while the first byte left out is a continuation byte. With eleven ASCII letters,
    // then "ñ" (bytes 11 and 12) and "z", a cut at 12 would fall inside the "ñ"; it moves to 11
    // and the whole letter is dropped.
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
        --bytes;
    }
    return bytes;
}

}  // namespace

NotesLayer* NotesLayer::create() {
    return eng::make<NotesLayer>();
}

// Created values come from the wall clock in seconds until setClock replaces it.
NotesLayer::NotesLayer() : clock_([] { return std::time(nullptr); }) {}

// The listener's callback and the field both hold a plain pointer to this layer, so they are cut
// loose here. The watcher is still registered only if onExit has not run.
NotesLayer::~NotesLayer() {
    if (touchListener_) {
        eng::Stage::instance()->input()->detach(touchListener_.get());
    }
    if (field_) {
        field_->setListener(nullptr);
    }
    if (watching_) {
        eng::KeyboardCenter::instance()->removeWatcher(this);
    }
}

bool NotesLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    setAnchorIgnored(false);
    root_ = eng::GraphNode::create();
    root_->setAnchor(eng::P2(0.f, 0.f));
    root_->setAnchorIgnored(false);
    root_->setPosition(0.f, 0.f);
    addChild(root_.get());
    loader_ = ToolDocument::load(kDocument, root_.get());
    if (!loader_) {
        return false;
    }
    setContentSize(root_->contentSize());
    old::LHSprite* container = loader_->spriteWithUniqueName("container");
    if (container == nullptr) {
        return false;
    }
    // Uses the size as drawn: a 400 by 600 container at scale 0.5 gives pages of 200 by 300. It
    // has to be read before the container is replaced below.
    const eng::Sz pageSize(container->contentSize().w * container->scaleX(),
                           container->contentSize().h * container->scaleY());
    for (eng::Ptr<eng::GraphNode>* page : {&mainPage_, &listPage_, &notePage_}) {
        *page = eng::GraphNode::create();
        (*page)->setContentSize(pageSize);
    }
    UIUtils::replacePlaceholder(container, mainPage_.get(), root_.get(), eng::P2(0.5f, 0.5f));
    // Only the main page takes the placeholder's place. The other two copy its anchor and
    // position, so this must follow the replacement; they stay unattached until showPage needs
    // them.
    for (eng::GraphNode* page : {listPage_.get(), notePage_.get()}) {
        page->setAnchor(mainPage_->anchor());
        page->setPosition(mainPage_->position());
    }
    buildMainPage();
    buildListPage();
    buildNotePage();
    // Measured once, after the page has its position and while the root is at rest, so that
    // focusText works from a fixed height and not from one that shifts with its own moves.
    noteTopWorldY_ = notePage_->toWorld(eng::P2(0.f, pageSize.h)).y;

    touchListener_ = eng::PointerListener::create();
    touchListener_->began = [this](eng::Pointer* touch, eng::PointerEvent*) {
        if (mode_ == kModeNote && field_ && field_->parent() != nullptr) {
            // Converting the touch into the field's own space keeps the bounds test right even
            // while the root is raised for the keyboard.
            const eng::P2 p = field_->fromWorld(touch->location());
            const eng::Sz s = field_->contentSize();
            if (p.x >= 0.f && p.y >= 0.f && p.x <= s.w && p.y <= s.h) {
                field_->openKeyboard();
            }
        }
        // The touch is never claimed: this listener only opens the keyboard, and buttons on the
        // page are handled elsewhere.
        return false;
    };
    eng::Stage::instance()->input()->attach(touchListener_.get(), this);
    return true;
}

void NotesLayer::onEnter() {
    eng::Plane::onEnter();
    // watching_ pairs each addWatcher with one removeWatcher, whether onExit or the destructor
    // gets there first.
    if (!watching_) {
        eng::KeyboardCenter::instance()->addWatcher(this);
        watching_ = true;
    }
}

void NotesLayer::onExit() {
    if (watching_) {
        eng::KeyboardCenter::instance()->removeWatcher(this);
        watching_ = false;
    }
    eng::Plane::onExit();
}

void NotesLayer::buildMainPage() {
    const eng::Sz size = mainPage_->contentSize();
    if (eng::StrokeTextNode* title = UIUtils::labelTTF(tr("Notas"), UIUtils::kLabelFontLondrina, 50.f,
                                                       UIUtils::kLabelColorBlue, 1.f)) {
        title->setAnchor(eng::P2(0.5f, 0.5f));
        title->setPosition(size.w / 2.f, size.h * 0.85f);
        mainPage_->addChild(title);
    }
    eng::TextBarItem* fresh = textItem(tr("Nueva nota +"), 50.f, kGreen);
    fresh->setAction([this](eng::BarItem* sender) { onNewNoteSelect(sender); });
    eng::TextBarItem* mine = textItem(tr("Mis notas"), 50.f, kOrange);
    mine->setAction([this](eng::BarItem* sender) { onMyNotesSelect(sender); });
    eng::ButtonBar* menu = eng::ButtonBar::create({fresh, mine});
    menu->layoutColumn(55.f);
    menu->setPosition(size.w / 2.f, size.h * 0.57f);
    mainPage_->addChild(menu);
}

// The position given here is provisional, as both page builders set their own afterwards.
eng::ButtonBar* NotesLayer::backMenu() {
    eng::TextBarItem* back = textItem("<", 70.f, kDarkGreen);
    back->setAction([this](eng::BarItem* sender) { onBackSelect(sender); });
    eng::ButtonBar* menu = eng::ButtonBar::create({back});
    menu->setPosition(40.f, notePage_ ? notePage_->contentSize().h * 0.85f : 0.f);
    return menu;
}

void NotesLayer::buildListPage() {
    const eng::Sz size = listPage_->contentSize();
    eng::ButtonBar* back = backMenu();
    back->setPosition(40.f, size.h * 0.85f);
    // The tags on this menu and on the title are what updateMyNotes uses to spare them when it
    // clears old entries.
    listPage_->addChild(back, 0, kTagBackMenu);
    if (eng::StrokeTextNode* title = UIUtils::labelTTF(tr("Mis Notas"), UIUtils::kLabelFontLondrina, 50.f,
                                                       UIUtils::kLabelColorBlue, 1.f)) {
        title->setAnchor(eng::P2(0.5f, 0.5f));
        title->setPosition(size.w / 2.f, size.h * 0.85f);
        listPage_->addChild(title, 0, kTagTitle);
    }
}

void NotesLayer::buildNotePage() {
    const eng::Sz size = notePage_->contentSize();
    eng::ButtonBar* back = backMenu();
    back->setPosition(40.f, size.h * 0.85f);
    notePage_->addChild(back, 0, kTagBackMenu);
    if (eng::StrokeTextNode* title = UIUtils::labelTTF(tr("Nueva Nota"), UIUtils::kLabelFontLondrina, 50.f,
                                                       UIUtils::kLabelColorBlue, 1.f)) {
        title->setAnchor(eng::P2(0.5f, 0.5f));
        title->setPosition(size.w / 2.f, size.h * 0.9f);
        notePage_->addChild(title, 0, kTagTitle);
    }
    field_ = eng::TextEntry::create(tr("Escribe tu nota: "),
                                    UIUtils::fontNameForUIFont(UIUtils::kLabelFontLondrina), 60.f,
                                    eng::Sz(350.f, 0.f), eng::HAlign::Left);
    if (field_) {
        field_->setTextColor(eng::RGBA8(kDarkGreen.r, kDarkGreen.g, kDarkGreen.b, 255));
        // With the anchor at the top left, the first line stays put and the field grows downward
        // as lines are added.
        field_->setAnchor(eng::P2(0.f, 1.f));
        field_->setPosition(70.f, size.h - 120.f);
        field_->setListener(this);
        notePage_->addChild(field_.get(), 4);
    }
}

// Detaches the other pages before attaching the wanted one. The page members keep detached pages
// for reuse, so their contents outlast the switch, and a page already attached is not added twice.
void NotesLayer::showPage(eng::GraphNode* page, Mode mode) {
    for (eng::GraphNode* p : {mainPage_.get(), listPage_.get(), notePage_.get()}) {
        if (p != page && p->parent() != nullptr) {
            p->removeFromParent(false);
        }
    }
    if (page->parent() == nullptr) {
        root_->addChild(page, 2);
    }
    mode_ = mode;
}

void NotesLayer::setTitle(eng::GraphNode* page, const std::string& text) {
    // Does nothing when the label could not be created or is no text node.
    if (auto* title = dynamic_cast<eng::TextNode*>(page->childByTag(kTagTitle))) {
        title->setText(text);
    }
}

void NotesLayer::onMyNotesSelect(eng::GraphNode*) {
    showPage(listPage_.get(), kModeList);
    updateMyNotes();
}

void NotesLayer::updateMyNotes() {
    Session* current = session();
    UserNotesDAO* notes = current ? current->userNotesDao() : nullptr;
    if (notes == nullptr) {
        return;
    }
    const std::vector<UserNoteDTO> all = notes->allNotes();
    if (all.empty()) {
        return;
    }
    // Entries are gathered first and removed in a second loop, so the child list is not changed
    // while it is being walked.
    std::vector<eng::GraphNode*> stale;
    for (eng::GraphNode* child : listPage_->children()) {
        if (child->tag() != kTagBackMenu && child->tag() != kTagTitle) {
            stale.push_back(child);
        }
    }
    for (eng::GraphNode* child : stale) {
        listPage_->removeChild(child);
    }
    const eng::Sz size = listPage_->contentSize();
    for (size_t j = 0; j < all.size(); ++j) {
        const UserNoteDTO& note = all[j];
        eng::TextBarItem* item = textItem(listText(note.data), 50.f, kGreen);
        // The entry carries its own copy of the note, so opening it needs no further read from the
        // store. This user object is also how onNewNoteSelect tells an entry from the new-note
        // button.
        item->setUserObject(NoteItemInfo::create(note.created, note.data));
        item->setAction([this](eng::BarItem* sender) { onNewNoteSelect(sender); });
        eng::ButtonBar* menu = eng::ButtonBar::create({item});
        // Entries sit 60 units apart from three quarters of the page height downward; the third
        // one is 120 below the first.
        menu->setPosition(size.w / 2.f, size.h * 0.75f - static_cast<float>(j) * 60.f);
        // The created value doubles as the entry's tag, with the same cast to int that
        // onDeleteNote uses to find it.
        listPage_->addChild(menu, 1, static_cast<int>(note.created));
    }
}

// The byte limit is applied before the search for a line break. "Comprar pan y leche" becomes
// "Comprar pan ...", while "Pan\nleche y huevos" is first shortened with dots and then cut at the
// break to plain "Pan", losing the dots too.
std::string NotesLayer::listText(const std::string& text) {
    std::string shown = text;
    if (shown.size() > kListTextBytes) {
        shown = shown.substr(0, utf8Cut(shown, kListTextBytes)) + "...";
    }
    const size_t lineBreak = shown.find('\n');
    if (lineBreak != std::string::npos) {
        shown.resize(lineBreak);
    }
    return shown;
}

void NotesLayer::onNewNoteSelect(eng::GraphNode* sender) {
    // The new-note button has no NoteItemInfo, so the cast gives null and the id and text are
    // reset; otherwise those of the last opened note would be edited again.
    auto* info = sender ? dynamic_cast<NoteItemInfo*>(sender->userObject()) : nullptr;
    if (info != nullptr) {
        noteId_ = info->created();
        noteText_ = info->text();
        if (listPage_->parent() != nullptr) {
            listPage_->removeFromParent(false);
        }
    } else {
        noteId_ = -1;
        noteText_.clear();
    }
    showPage(notePage_.get(), kModeNote);
    updateNewNotes();
}

void NotesLayer::updateNewNotes() {
    // Built on the first visit and reused after that. If the sprite is missing, the page works
    // without a delete button and the next visit tries again.
    if (!deleteMenu_) {
        if (old::LHSprite* normal = ToolDocument::sprite("delete_note_button")) {
            old::LHSprite* pressed = ToolDocument::sprite("delete_note_button");
            if (pressed != nullptr) {
                pressed->setScale(0.9f);
            }
            eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
            item->setAction([this](eng::BarItem* s) { onDeleteNote(s); });
            deleteMenu_ = ToolDocument::menuOf(item);
            deleteMenu_->setAnchor(eng::P2(1.f, 1.f));
            const eng::Sz size = notePage_->contentSize();
            deleteMenu_->setPosition(size.w - 50.f, size.h * 0.85f);
            notePage_->addChild(deleteMenu_.get(), 0, kTagDeleteMenu);
        }
    }
    // Stored notes have positive ids, so -1 hides the delete button, empties the field and selects
    // the new-note title.
    const bool existing = noteId_ > 0;
    if (deleteMenu_) {
        deleteMenu_->setVisible(existing);
    }
    if (field_) {
        field_->setText(existing ? noteText_ : "");
    }
    setTitle(notePage_.get(), existing ? tr("Editar nota") : tr("Nueva nota"));
}

// Applies the text itself and answers true on every path, including those that reject it. A line
// break right after another is dropped, so no blank lines can be typed this way.
bool NotesLayer::onInsert(eng::TextEntry* entry, const std::string& text) {
    const std::string before = entry->text();
    const bool lineBreak = text == "\n";
    if (lineBreak && !before.empty() && before.back() == '\n') {
        return true;
    }
    // Lines are estimated as height over font size, rounded down: at size 60, heights from 480 up
    // to just under 540 count as eight. A break typed on the eighth line closes the keyboard
    // instead.
    const int lines = static_cast<int>(entry->contentSize().h / entry->fontSize());
    if (lines == kMaxLines && lineBreak) {
        entry->closeKeyboard();
        return true;
    }
    entry->setText(before + text);
    // Wrapping is known only once the text is set, so it is tried first and the earlier text put
    // back if it needs a ninth line.
    if (static_cast<int>(entry->contentSize().h / entry->fontSize()) > kMaxLines) {
        entry->setText(before);
        entry->closeKeyboard();
    }
    if (keyboardShown_) {
        focusText();
    }
    return true;
}

bool NotesLayer::onDelete(eng::TextEntry*, const std::string&) {
    if (keyboardShown_) {
        // The deletion happens after this answer; the move follows the next change.
        once([this](float) { focusText(); }, "NotesLayer::focusText", 0.f);
    }
    return false;
}

bool NotesLayer::onOpen(eng::TextEntry*) {
    setKeyboardShown(true);
    return false;
}

bool NotesLayer::onClose(eng::TextEntry*) {
    setKeyboardShown(false);
    return false;
}

void NotesLayer::keyboardDidShow(const eng::Box&) {
    // KeyboardCenter also reports keyboards this field did not open; those must not move the page.
    if (field_ && field_->keyboardOpen()) {
        setKeyboardShown(true);
    }
}

void NotesLayer::keyboardDidHide(const eng::Box&) {
    setKeyboardShown(false);
}

void NotesLayer::setKeyboardShown(bool shown) {
    // One opening can be reported by both the field and KeyboardCenter. The second report stops
    // here, so the slide is not restarted.
    if (shown == keyboardShown_) {
        return;
    }
    keyboardShown_ = shown;
    if (shown) {
        focusText();
    } else {
        unfocusText();
    }
}

void NotesLayer::focusText() {
    const float fieldHeight = field_ ? field_->contentSize().h : 0.f;
    // The lift grows with the field, keeping its lower lines in view. With a layer height of 640,
    // a page top at 600 and a field 120 high, the root goes to 640 - 600 - 50 + 120 = 110; a field
    // 60 higher gives 170.
    moveRoot(contentSize().h - noteTopWorldY_ - 50.f + fieldHeight);
}

void NotesLayer::unfocusText() {
    moveRoot(0.f);
}

void NotesLayer::moveRoot(float y) {
    // Stops a slide still under way, so two motions do not pull at the root together. The target
    // is absolute, so starting from a halfway position still ends at y.
    root_->stopByTag(1);
    eng::Motion* move = eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(kMoveSeconds, eng::P2(0.f, y)),
                                                    eng::Curve::BackOut, -1.f);
    move->setTag(1);
    root_->run(move);
}

// Serves the list page too, where the mode test skips saving. An empty text writes nothing, so
// clearing a stored note and going back leaves it as it was.
void NotesLayer::onBackSelect(eng::GraphNode*) {
    if (mode_ == kModeNote && field_) {
        field_->closeKeyboard();
        const std::string text = field_->text();
        Session* current = session();
        UserNotesDAO* notes = current ? current->userNotesDao() : nullptr;
        if (!text.empty() && notes != nullptr) {
            UserNoteDTO note;
            note.data = text;
            bool written = false;
            if (noteId_ > 0) {
                note.created = noteId_;
                written = notes->updateNote(note);
            } else {
                // Two notes begun within one second would share a created value and the second would
                // overwrite nothing but be refused; the next free second keeps both.
                long created = static_cast<long>(clock_());
                // A returned created value of 0 means the second is free. With the clock at 1000
                // and notes at 1000 and 1001, the new note gets 1002.
                while (notes->getNote(created).created != 0) {
                    ++created;
                }
                note.created = created;
                written = notes->insertNote(note);
            }
            if (written) {
                noteText_ = text;
                // Only a write the store accepted is marked for sync, and never one from an
                // anonymous session.
                if (!current->isAnonymousSession() && current->getSynchronizer() != nullptr) {
                    current->getSynchronizer()->setUserNoteNeedsSync(note.created);
                }
            }
        }
    }
    showPage(mainPage_.get(), kModeMain);
}

void NotesLayer::onDeleteNote(eng::GraphNode*) {
    if (field_) {
        field_->closeKeyboard();
    }
    Session* current = session();
    UserNotesDAO* notes = current ? current->userNotesDao() : nullptr;
    if (notes != nullptr && notes->deleteNote(noteId_)) {
        if (!current->isAnonymousSession() && current->getSynchronizer() != nullptr) {
            current->getSynchronizer()->setUserNoteNeedsDelete(noteId_);
        }
    }
    // updateMyNotes returns early when no notes are left and would keep the old entries, so the
    // deleted note's entry is taken out here.
    listPage_->removeChildByTag(static_cast<int>(noteId_));
    showPage(mainPage_.get(), kModeMain);
}
