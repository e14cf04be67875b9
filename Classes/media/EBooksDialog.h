#pragma once

#include "ui/Dialog.h"

namespace eng {
class BarItem;
}

// The e-books page: a storybook, a few words about Tarvelo's e-books and a button to their store page.
class EBooksDialog : public Dialog {
public:
    static constexpr const char* kDocument = "levels/ebooks.plhs";
    static constexpr const char* kTitleText = "E-Books";
    static constexpr const char* kGoText = "Ir";
    static constexpr const char* kBlurbText =
        "¡Descarga los cuentos y las historietas de Tarvelo en tu dispositivo! Lee sus aventuras donde "
        "quieras, con tu familia y tus amigos, incluso sin conexión.";

    static EBooksDialog* create();
    EBooksDialog();
    bool init() override;
    void onEnter() override;

    // Without a connection says so; otherwise opens the store page in the page viewer.
    void onLinkSelected(eng::BarItem* sender);
};
