#pragma once

// Which regional phrase whitelist to download.
enum WhitelistLanguage {
    kWhitelistLanguageSpanish = 1,     // the Argentine list, "AR"
    kWhitelistLanguagePortuguese = 2,  // the Brazilian list, "BR"
};
