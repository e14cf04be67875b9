package com.kormo.tarvelo;

public class KeyboardInput {
    private final int id;
    private String text = "";
    private boolean active = false;

    KeyboardInput(int id) { this.id = id; }

    public void show() { active = true; }
    public void hide() { active = false; }
    public boolean isActive() { return active; }
    public String getInput() { return text; }
    public void setInput(String s) { text = s; }
    public void cleanup() { active = false; }

    // The user types: the library may refuse the change.
    public boolean type(String s) {
        String before = text;
        text = text + s;
        if (!nativeOnKeyboardInputTextChanged(id)) {
            text = before;
            return false;
        }
        return true;
    }

    static native boolean nativeOnKeyboardInputTextChanged(int id);
    static native void nativeOnKeyboardInputDone(int id);
}
