/*
 * Holds the fixed table of games and copies one row of it into an object chosen by key. The menu
 * screen walks the table for its items, and the web view later asks the object for its packaged or
 * remote page.
 */
#include "minigames/Minigame.h"

#include "service/DeploymentSettings.h"

const std::vector<Minigame::Info>& Minigame::menu() {
    // Built on the first call and kept for the whole run, so the returned reference and its row
    // pointers stay valid.
    static const std::vector<Info> games = {
        {"picnic", "ATAQUE PICNIC", 35.f, "minigames/manduque_102", "manduque", "", 0.01f, true},
        {"balloon", "GLOBITOS", 35.f, "minigames/balloon_116", "balloon", "/games/balloon/index.html", 0.01f,
         true},
        {"jumprope", "SALTAR LA SOGA", 25.f, "minigames/jumprope_201", "jumprope",
         "/games/jumprope/index.html", 1.f / 30.f, true},
        {"snowball", "BOLA DE NIEVE", 25.f, "minigames/snowball_217", "snowball",
         "/games/snowball/index.html", 1.f / 700.f, false},
        {"climbing", "¡TREPAR Y ATRAPAR!", 25.f, "minigames/climbing_140", "climbing",
         "/games/climbing/index.html", 1.f / 150.f, false},
        {"whackacat", "¡NAVES ABDUCIENDO!", 25.f, "minigames/whackacat_137", "whacacat",
         "/games/whackacat/index.html", 0.1f, false},
    };
    return games;
}

Minigame* Minigame::create(const std::string& key) {
    return eng::make<Minigame>(key);
}

bool Minigame::init(const std::string& key) {
    for (const Info& info : menu()) {
        if (key == info.key) {
            key_ = info.key;
            title_ = info.title;
            titleSize_ = info.titleSize;
            basePath_ = info.basePath;
            name_ = info.name;
            remotePath_ = info.remotePath;
            ratio_ = info.ratio;
            fullscreen_ = info.fullscreen;
            return true;
        }
    }
    // An unknown key leaves the fields at their defaults, and the false result makes create()
    // return none.
    return false;
}

std::string Minigame::getDebugURL() const {
    std::string host = DeploymentSettings::sharedSettings()->values().minigamesDevHost;
    if (remotePath_.empty() || host.empty()) {
        return "";
    }
    // Remote paths begin with a slash, so trailing ones are cut from the host: "dev//" and
    // "/games/balloon/index.html" join as "dev/games/balloon/index.html".
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host + remotePath_;
}
