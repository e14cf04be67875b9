#pragma once

#include <functional>
#include <string>

namespace eng {
class GraphNode;
}
class DialogDelegate;

// Whether a feature may open now (session, language, location and connection), and the dialog that
// tells why not. Use on the drawing thread.
class AccessControl {
public:
    // The features the screens check, by number; numbers above kLastCheckedFeature are always allowed.
    enum AccessFeature {
        kFeatureLogin = 0,
        kFeatureCatalogItem = 4,
        kLastCheckedFeature = 18,
    };
    enum Result {
        kResultAllowed = 1,
        kResultNoConnection = 2,
        kResultNeedsSession = 4,
        kResultNotInLanguage = 5,
        kResultLocationUnconfirmed = 6,
        kResultOtherLocation = 7,
    };

    static Result verifyAccess(int feature);
    // True for kResultAllowed; otherwise shows the reason's dialog (if it has one) and answers false.
    static bool handleResult(Result result, eng::GraphNode* parent, DialogDelegate* delegate = nullptr);

    // Makes these checks the navigator's access gate: a screen's door asks verifyAccess and, when it is
    // refused, shows the reason's dialog on the asking screen (or runs its own needs-session handling).
    static void installNavigationGate();

    // The language code of the interface ("pt" for Portuguese); DatabaseFiles' code by default.
    static void setLanguageCodeProvider(std::function<std::string()> provider);
};
