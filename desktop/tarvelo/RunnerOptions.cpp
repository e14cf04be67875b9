/*
 * Turns the command line into a RunnerOptions and builds the help text. parse walks the arguments
 * once, filling a local copy through small strict number readers or a table of string options,
 * then checks the settings that depend on the whole line. The caller's object is assigned at the
 * very end, so a failed parse leaves it as it was. The screen identifiers in the messages and the
 * help come from ScreenIds.
 */
#include "tarvelo/RunnerOptions.h"

#include <cstdlib>
#include <map>

#include "app/ScreenIds.h"

namespace {

constexpr int kMaxWindowSide = 8192;
constexpr long kMaxRequestLimit = 3600;

// Accepts plain digits without sign, blank or unit, which strtol alone would let through. Five
// characters at most keep the value far inside a long: "99999" converts without overflow and then
// fails the range check, while "00800" gives 800.
bool parseSide(const std::string& text, int& out) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < 1 || v > kMaxWindowSide) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Works like parseSide, with room for the four digits of the largest limit. "0" is refused, so the
// default 0, meaning no overall limit, cannot be asked for on the command line.
bool parseRequestLimit(const std::string& text, long& out) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < 1 || v > kMaxRequestLimit) {
        return false;
    }
    out = v;
    return true;
}

// Splits at the first 'x': "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not all digits. The width may already be written when the height fails, so callers should drop
// both on false.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && parseSide(text.substr(0, x), w) && parseSide(text.substr(x + 1), h);
}

}  // namespace

bool RunnerOptions::parse(const std::vector<std::string>& args, RunnerOptions& out, std::string& error) {
    RunnerOptions o;
    // The pointers lead into the local `o`, so a plain string option needs just an entry here and
    // a field in the struct; the loop below stores its value.
    const std::map<std::string, std::string*> values = {
        {"--data", &o.dataDir},      {"--resources", &o.resourcesDir}, {"--settings", &o.settingsFile},
        {"--script", &o.scriptFile}, {"--host-log", &o.hostLogFile},   {"--document", &o.documentPath},
        {"--language", &o.language}, {"--web-engine", &o.webEngine},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // The first '=' splits, so "--data=/a=b" gives the name "--data" and the value "/a=b". An
        // argument that doesn't start with "--" is left whole.
        const size_t eq = name.find('=');
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Fetches the value from either form, "--data=DIR" or "--data DIR". In the second it
        // advances the loop's own index, so the value isn't read again as an option, and it takes
        // the next argument as it stands, even one starting with "--".
        auto takeValue = [&]() {
            if (inlineValue) {
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (name == "--headless" || name == "--help" || name == "-h") {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            (name == "--headless" ? o.headless : o.help) = true;
        } else if (name == "--window") {
            if (!takeValue()) {
                return false;
            }
            if (!parseWindowSize(value, o.windowWidth, o.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxWindowSide) +
                        " each), not '" + value + "'";
                return false;
            }
        } else if (name == "--request-limit") {
            if (!takeValue()) {
                return false;
            }
            if (!parseRequestLimit(value, o.requestLimit)) {
                error = "--request-limit wants whole seconds from 1 to " + std::to_string(kMaxRequestLimit) +
                        ", not '" + value + "'";
                return false;
            }
        } else if (name == "--open") {
            ScreenId id;
            if (!takeValue()) {
                return false;
            }
            // `id` serves the check alone; the name itself is kept, as the screens are opened by
            // name later.
            if (!ScreenIds::fromName(value, id)) {
                error = "--open wants a screen identifier (" + screenNames() + "), not '" + value + "'";
                return false;
            }
            o.openScreens.push_back(value);
        } else if (auto it = values.find(name); it != values.end()) {
            if (!takeValue()) {
                return false;
            }
            // Catches "--data=" and an empty argument after the name. An empty path would
            // otherwise look the same as an option that was not given.
            if (value.empty()) {
                error = name + " needs a non-empty value";
                return false;
            }
            *it->second = value;
        } else {
            error = "unknown option '" + args[i] + "' (try --help)";
            return false;
        }
    }
    // Checked after the loop, so of several --language options the last one counts.
    if (o.language != "es" && o.language != "pt" && o.language != "en") {
        error = "--language wants es, pt or en, not '" + o.language + "'";
        return false;
    }
    // Also waits for the whole line, since --script or --help may come after --headless. Asking
    // for help lifts the rule because no run is meant.
    if (o.headless && o.scriptFile.empty() && !o.help) {
        error = "--headless needs --script: without a window nothing would end the run";
        return false;
    }
    out = o;
    return true;
}

std::string RunnerOptions::screenNames() {
    std::string names;
    for (ScreenId id : ScreenIds::all()) {
        names += (names.empty() ? "" : ", ") + std::string(ScreenIds::name(id));
    }
    return names;
}

// The defaults in this text (1365x768, es, chromium) repeat the initialisers in RunnerOptions by
// hand, so change both together. The list of screens is added at run time.
std::string RunnerOptions::usage() {
    return std::string(
               "usage: tarvelo [options]\n"
               "  --headless          no window; the software renderer draws into memory (needs --script)\n"
               "  --window WxH        window size in pixels (default 1365x768)\n"
               "  --data DIR          writable directory (default a per-user folder)\n"
               "  --resources DIR     root of the resource pack (default the built pack)\n"
               "  --settings FILE     deployment settings (JSON)\n"
               "  --language es|pt|en device language (default es)\n"
               "  --script FILE       scenario to run; the run ends with it\n"
               "  --host-log FILE     one JSON line per host call made and host callback delivered\n"
               "  --document PATH     show one scene document alone\n"
               "  --web-engine NAME   browser the web views run on (default chromium; none: drawn "
               "stand-ins)\n"
               "  --open ID           open a screen once the home has started its session (repeatable)\n"
               "  --request-limit S   every HTTP transfer ends after S seconds at most (for tests of\n"
               "                      stalled peers; default: each request's own limits)\n"
               "In a window: the mouse is one finger, Ctrl adds a second finger mirrored around the centre,\n"
               "Escape is the back key, F12 saves a screenshot into the data directory; typing, Backspace "
               "and "
               "Return\n"
               "go to the focused edit box, else to the host's keyboard field.\n"
               "Scenario commands, one a line ('#' starts a comment; window pixels, origin top left):\n"
               "  wait S | settle [S] | realtime S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 "
               "Y2 S\n"
               "  touch down|move|up ID X Y | key back|background|foreground | text \"...\" | done\n"
               "  host NAME [ARGS...] | open ID | screenshot FILE | dump FILE | quit\n"
               "Commands that hand something to the app (touches, keys, text, done, host) run one frame of\n"
               "1/60 s after it, so that its effect shows in the next command.\n") +
           "Screen identifiers: " + screenNames() + "\n";
}
