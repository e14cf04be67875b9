#pragma once

#include <memory>
#include <vector>

#include "engine/Ptr.h"
#include "profile/ParentalControlDialogDelegate.h"
#include "sync/SynchronizerDelegate.h"
#include "ui/Dialog.h"

namespace eng {
class BarItem;
class SwitchBarItem;
}  // namespace eng
namespace old {
class LHSprite;
}
class AppSettings;
class ParentalControlDialog;

// "Ajustes": the parental control switch and, with a session, "Sincronizar", which runs a
// synchronisation of the user's data with the service. The dialog cannot be closed while a run is in
// progress. Switching the parental control on is immediate; switching it off asks the parental gate
// first, and a failed gate leaves it on.
class SettingsDialog : public Dialog, public SynchronizerDelegate, public ParentalControlDialogDelegate {
public:
    static constexpr const char* kTitleText = "Ajustes";
    static constexpr const char* kSyncText = "Sincronizar";
    static constexpr const char* kParentalControlText = "Control parental";
    static constexpr const char* kSyncErrorText = "Oops! Ocurrió un error en la sincronización de los datos.";
    // How far a finger may wander before a press becomes nothing.
    static constexpr float kPressSlop = 20.f;
    // The switch's states: the first is "on" (the gate is asked for).
    static constexpr size_t kSwitchOn = 0;
    static constexpr size_t kSwitchOff = 1;

    static SettingsDialog* create();
    SettingsDialog();
    ~SettingsDialog() override;
    bool init() override;

    bool canDismiss() override;
    void onSynchronizeSelect(eng::Counted* sender);
    void onChangeParentalControl(eng::Counted* sender);

    void onSynchronizerStarted(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerFinished(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerError(UserDataSynchronizer* synchronizer) override;
    bool onParentalControlSuccess(ParentalControlDialog* gate) override;
    bool onParentalControlWrong(ParentalControlDialog* gate) override;

    bool onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;

    // Both "Sí" and "No" as the two states of one switch; `on` chooses the state it starts in.
    static eng::SwitchBarItem* createToggleItem(bool on);

    old::LHSprite* background() const { return background_.get(); }
    eng::BarItem* syncButton() const { return syncButton_.get(); }
    eng::SwitchBarItem* parentalControlToggle() const { return parentalToggle_.get(); }
    ParentalControlDialog* gate() const { return gate_.get(); }
    bool isSyncing() const { return syncing_; }

private:
    eng::BarItem* itemAt(eng::Pointer* touch) const;
    void placeParentalControl();

    std::unique_ptr<AppSettings> settings_;
    eng::Ptr<old::LHSprite> background_;
    eng::Ptr<eng::BarItem> syncButton_;
    eng::Ptr<eng::SwitchBarItem> parentalToggle_;
    eng::Ptr<eng::BarItem> pressed_;
    eng::Ptr<ParentalControlDialog> gate_;
    bool syncing_ = false;
};
