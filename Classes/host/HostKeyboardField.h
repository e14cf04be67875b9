#pragma once

#include <memory>
#include <string>

#include "host/HostObject.h"

// The host's text-entry field for one keyboard input id. Made by the activity's createKeyboardInput and
// cleaned up on the host when this wrapper goes. Without a field every call does nothing, getInput
// answers "" and isActive false.
class HostKeyboardField {
public:
    explicit HostKeyboardField(int id);
    ~HostKeyboardField();
    HostKeyboardField(const HostKeyboardField&) = delete;
    HostKeyboardField& operator=(const HostKeyboardField&) = delete;

    int id() const { return _id; }
    bool hasField() const { return _field != nullptr; }

    void show();
    void hide();
    bool isActive();
    std::string getInput();
    void setInput(const std::string& text);

private:
    int _id;
    HostObjectPtr _field;
};
