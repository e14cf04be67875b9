/*
 * Ties a host text field to a process-wide id and registers a dispatcher under it for the input's
 * lifetime, passing text operations straight to the field.
 */
#include "ui/KeyboardInput.h"

#include <atomic>

int KeyboardInput::nextId() {
    static std::atomic<int> counter{0};
    return counter++;
}

KeyboardInput::KeyboardInput()
    : _id(nextId()),
      _field(std::make_unique<HostKeyboardField>(_id)),
      _dispatcher(std::make_unique<KeyboardInputDispatcher>(this, &_listener)) {
    setKeyboardInputDispatcher(_dispatcher.get(), _id);
}

KeyboardInput::~KeyboardInput() {
    // Unregistered before the field goes, so a callback raised during its cleanup finds no
    // dispatcher.
    setKeyboardInputDispatcher(nullptr, _id);
    // HostKeyboardField cleans up the host's field when it goes.
    _field.reset();
}

void KeyboardInput::begin() {
    _field->show();
}

void KeyboardInput::end() {
    _field->hide();
}

bool KeyboardInput::isActive() {
    return _field->isActive();
}

std::string KeyboardInput::getInput() {
    return _field->getInput();
}

void KeyboardInput::setInput(const std::string& text) {
    _field->setInput(text);
}
