/*
 * Answers static queries about language, display and time, holding no state but one atomic
 * language override. language() takes the override when there is one, else reads the locale from
 * the environment anew on each call. Size and scale are passed on from Stage, engine time from
 * Clock.
 */
#include "engine/controls/Device.h"

#include "engine/Clock.h"
#include "engine/Stage.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <ctime>

namespace eng {

namespace {
// Negative means no override; English is 0, so the test must be >= 0.
std::atomic<int> g_forced{-1};

std::string systemLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            return v;
        }
    }
    return "";
}
}  // namespace

// Compares the whole leading run of letters, lowercased: "PT-br" gives "pt", but "spa" falls
// through to English.
Device::Lang Device::languageForLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "es") {
        return Lang::Spanish;
    }
    if (code == "pt") {
        return Lang::Portuguese;
    }
    return Lang::English;
}

Device::Lang Device::language() {
    int forced = g_forced.load();
    if (forced >= 0) {
        return static_cast<Lang>(forced);
    }
    return languageForLocale(systemLocale());
}

void Device::setLanguage(Lang lang) {
    g_forced.store(static_cast<int>(lang));
}

void Device::clearLanguage() {
    g_forced.store(-1);
}

float Device::contentScale() {
    return Stage::instance()->contentScale();
}

Sz Device::frameSize() {
    return Stage::instance()->viewport()->frameSize();
}

double Device::seconds() {
    return Clock::seconds();
}

long long Device::epochSeconds() {
    return static_cast<long long>(std::time(nullptr));
}

}  // namespace eng
