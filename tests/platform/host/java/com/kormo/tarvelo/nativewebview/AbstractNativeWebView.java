package com.kormo.tarvelo.nativewebview;

public abstract class AbstractNativeWebView {
    public String url = "";

    public void fromNativeSetWebViewVisible(boolean visible) {}
    public void fromNativeSetWebViewFrame(int x, int y, int w, int h) {}
    public void fromNativeUpdateURL(String url) { this.url = url; }
    public void fromNativeEnableScroll(boolean enabled) {}
}
