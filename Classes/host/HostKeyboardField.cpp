/*
 * Forwards each operation to a host object through HostBridge, naming the host method by string
 * and its signature by a HostClasses constant. The host object is requested once, in the
 * constructor's initializer list, and may come back null, so each call checks it before reaching
 * for the bridge.
 */
#include "host/HostKeyboardField.h"

#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"

HostKeyboardField::HostKeyboardField(int id) : _id(id), _field(HostActivity::createKeyboardInput(id)) {}

HostKeyboardField::~HostKeyboardField() {
    if (_field) {
        HostBridge::sharedInstance()->call(_field, "cleanup", HostClasses::kVoid);
    }
}

void HostKeyboardField::show() {
    if (_field) {
        HostBridge::sharedInstance()->call(_field, "show", HostClasses::kVoid);
    }
}

void HostKeyboardField::hide() {
    if (_field) {
        HostBridge::sharedInstance()->call(_field, "hide", HostClasses::kVoid);
    }
}

bool HostKeyboardField::isActive() {
    if (!_field) {
        return false;
    }
    // An empty optional means the call gave no value; it becomes false here and "" in getInput, so
    // callers cannot tell it from a real answer of that kind.
    std::optional<HostValue> r =
        HostBridge::sharedInstance()->call(_field, "isActive", HostClasses::kBoolQuery);
    return r ? r->asBool() : false;
}

std::string HostKeyboardField::getInput() {
    if (!_field) {
        return "";
    }
    std::optional<HostValue> r =
        HostBridge::sharedInstance()->call(_field, "getInput", HostClasses::kStringQuery);
    return r ? r->asString() : std::string();
}

void HostKeyboardField::setInput(const std::string& text) {
    if (_field) {
        HostBridge::sharedInstance()->call(_field, "setInput", HostClasses::kStringArg,
                                           {HostValue::ofString(text)});
    }
}
