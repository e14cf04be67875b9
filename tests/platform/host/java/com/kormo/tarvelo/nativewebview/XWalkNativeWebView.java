package com.kormo.tarvelo.nativewebview;

public class XWalkNativeWebView extends AbstractNativeWebView {
    public static void fireNativeCall(String name, String json) { nativeOnNativeCall(name, json); }

    static native void nativeOnBeginLoad();
    static native void nativeOnEndLoad(boolean success);
    static native void nativeOnNativeCall(String name, String json);
}
