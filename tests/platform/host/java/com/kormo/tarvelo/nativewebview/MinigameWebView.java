package com.kormo.tarvelo.nativewebview;

public class MinigameWebView extends XWalkNativeWebView {
    public static int started = 0;

    public void fromNativeStartGame() { started++; }
    public void fromNativeFinishGame() {}
    public void fromNativePauseGame() {}
    public void fromNativeResumeGame() {}
    public static int getStarted() { return started; }

    static native void nativeOnPauseMinigame();
}
