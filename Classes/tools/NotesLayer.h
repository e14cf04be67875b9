#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "engine/controls/KeyboardWatcher.h"
#include "engine/controls/TextEntryListener.h"

namespace eng {
class BarItem;
class ButtonBar;
class GraphNode;
class PointerListener;
class TextEntry;
class TextNode;
}  // namespace eng
namespace old {
class CustomLHLoader;
}

// The notes tool: a main page (new note, my notes), the list of the current user's notes and a page to
// write, edit or delete one. Notes go through the session's notes store, which keeps at most eight; a
// refused or failed write is silent. Changes of a signed-in user's notes are marked for the cloud.
class NotesLayer : public eng::Plane, public eng::TextEntryListener, public eng::KeyboardWatcher {
public:
    static constexpr const char* kDocument = "levels/tools_notes.plhs";
    static constexpr int kMaxLines = 8;
    static constexpr size_t kListTextBytes = 12;
    enum Mode { kModeMain = 0, kModeNote = 1, kModeList = 2 };
    enum Tags { kTagTitle = 100, kTagDeleteMenu = 101, kTagBackMenu = 102 };

    static NotesLayer* create();
    NotesLayer();
    ~NotesLayer() override;
    bool init() override;

    // A sender carrying a NoteItemInfo opens that note; any other sender opens a new one.
    void onNewNoteSelect(eng::GraphNode* sender);
    void onMyNotesSelect(eng::GraphNode* sender);
    void onBackSelect(eng::GraphNode* sender);
    void onDeleteNote(eng::GraphNode* sender);
    void updateMyNotes();
    void updateNewNotes();
    void focusText();
    void unfocusText();

    // eng::TextEntryListener: every insertion is handled here.
    bool onOpen(eng::TextEntry* entry) override;
    bool onClose(eng::TextEntry* entry) override;
    bool onInsert(eng::TextEntry* entry, const std::string& text) override;
    bool onDelete(eng::TextEntry* entry, const std::string& removed) override;
    // eng::KeyboardWatcher
    void keyboardDidShow(const eng::Box& area) override;
    void keyboardDidHide(const eng::Box& area) override;

    // A list entry's text: the first 12 bytes (never a split character) plus "..." when longer, then cut
    // before the first line break.
    static std::string listText(const std::string& text);
    // Where new notes get their created value (seconds); the wall clock unless replaced (tests).
    void setClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

    Mode mode() const { return mode_; }
    eng::TextEntry* textField() const { return field_.get(); }
    eng::GraphNode* mainPage() const { return mainPage_.get(); }
    eng::GraphNode* listPage() const { return listPage_.get(); }
    eng::GraphNode* notePage() const { return notePage_.get(); }
    eng::GraphNode* root() const { return root_.get(); }
    long currentNoteId() const { return noteId_; }
    bool keyboardShown() const { return keyboardShown_; }

    void onEnter() override;
    void onExit() override;

private:
    void buildMainPage();
    void buildListPage();
    void buildNotePage();
    eng::ButtonBar* backMenu();
    void showPage(eng::GraphNode* page, Mode mode);
    void setTitle(eng::GraphNode* page, const std::string& text);
    void moveRoot(float y);
    void setKeyboardShown(bool shown);

    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<eng::GraphNode> root_;
    eng::Ptr<eng::GraphNode> mainPage_;
    eng::Ptr<eng::GraphNode> listPage_;
    eng::Ptr<eng::GraphNode> notePage_;
    eng::Ptr<eng::TextEntry> field_;
    eng::Ptr<eng::ButtonBar> deleteMenu_;
    eng::Ptr<eng::PointerListener> touchListener_;
    Mode mode_ = kModeMain;
    long noteId_ = -1;
    std::string noteText_;
    bool keyboardShown_ = false;
    bool watching_ = false;
    float noteTopWorldY_ = 0.f;
    std::function<std::time_t()> clock_;
};
