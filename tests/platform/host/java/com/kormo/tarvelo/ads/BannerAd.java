package com.kormo.tarvelo.ads;

public class BannerAd {
    public void fromNativeSetPlacementId(String id) {}
    public void fromNativeSetVisible(boolean visible) {}
    public void fromNativeSetFrame(int x, int y, int w, int h) {}
    public void fromNativeLoadAd() {}

    static native void nativeOnBannerAdLoad();
    static native void nativeOnBannerAdLoadFailed();
    static native void nativeOnBannerAdClick();
}
