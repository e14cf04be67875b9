#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/Prefs.h"

// One preferences file as the store reads it at start: read, then one value asked for and one written.
void feedPrefs(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tarvelo-prefs-fuzz-" + std::to_string(getpid()) + ".json";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::Prefs* prefs = eng::Prefs::instance();
    prefs->setFile(path);
    prefs->reload();
    (void)prefs->getString("latest version", "");
    (void)prefs->getBool("quickAccessMenuDidShowScrollTip", false);
    prefs->setString("fuzz", "1");
    std::remove(path.c_str());
    std::remove((path + ".bad").c_str());
}
