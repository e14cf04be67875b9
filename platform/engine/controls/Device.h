#pragma once

#include "engine/Geometry.h"

#include <string>

namespace eng {

// Facts about the device the app runs on. The language follows the system locale unless a test or the
// host has chosen one.
class Device {
public:
    // The engine's language codes; only these three are told apart.
    enum class Lang { English = 0, Spanish = 5, Portuguese = 11 };

    static Lang language();
    static void setLanguage(Lang lang);
    // Back to following the system locale.
    static void clearLanguage();
    // Maps a locale name such as "es_AR.UTF-8" or "pt-BR" to a language; anything else is English.
    static Lang languageForLocale(const std::string& locale);

    static float contentScale();
    // The frame size in device pixels.
    static Sz frameSize();
    // The engine's clock (seconds, advanced frame by frame).
    static double seconds();
    // Wall-clock time in seconds since the Unix epoch.
    static long long epochSeconds();
};

}  // namespace eng
