package com.kormo.tarvelo.nativewebview;

public class MMOWebView extends MinigameWebView {
    static native void nativeOnCloseMMO();
}
