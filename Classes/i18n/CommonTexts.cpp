/*
 * Looks each text up at the moment of the call, with the Spanish wording itself as the key, so the
 * answer follows the current catalogue and falls back to that wording.
 */
#include "i18n/CommonTexts.h"

#include "i18n/Localization.h"

namespace {
std::string localized(const char* key) {
    return Localization::getInstance()->getLocalizedText(key);
}
}  // namespace

std::string CommonTexts::noSessionAccessMessage() {
    return localized("Debes loguearte con tu usuario de Rirez Tarvelo para realizar esta acción.");
}
std::string CommonTexts::startSession() {
    // The line break is part of the key: a catalogue entry without it would not match.
    return localized("Iniciar\nsesión");
}
std::string CommonTexts::continue_() {
    return localized("Continuar");
}
std::string CommonTexts::exit() {
    return localized("Salir");
}
std::string CommonTexts::back() {
    return localized("Volver");
}
std::string CommonTexts::genericError() {
    return localized("Oops, hubo un error. Intenta nuevamente.");
}
