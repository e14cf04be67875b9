package com.kormo.tarvelo.nativewebview;

public class NativeWebView extends AbstractNativeWebView {
    static native void nativeOnBeginLoad();
    static native void nativeOnEndLoad(boolean success);
}
