package com.kormo.tarvelo.radioplayer;

public class RadioPlayer {
    public static void fireMetadata(String text) { nativeOnMetadataReceived(text); }

    static native void nativeOnReadyToPlay();
    static native void nativeOnLoadError();
    static native void nativeOnMetadataReceived(String text);
    static native void nativeOnBufferingBegan();
    static native void nativeOnBufferingEnded();
}
