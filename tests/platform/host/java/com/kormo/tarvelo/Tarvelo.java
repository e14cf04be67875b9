package com.kormo.tarvelo;

import com.kormo.tarvelo.ads.BannerAd;
import com.kormo.tarvelo.nativewebview.AbstractNativeWebView;
import com.kormo.tarvelo.nativewebview.MinigameWebView;
import com.kormo.tarvelo.nativewebview.NativeWebView;

// A small host activity for the bridge test. It has no isCompassAvailable on purpose.
public class Tarvelo {
    public static boolean connected = false;
    public static String lastURL = "";
    public static int removedViews = 0;
    public static int removedBanners = 0;
    private static final AndroidUtils utils = new AndroidUtils();
    private static final CompassReader compass = new CompassReader();

    public static boolean isConnectionAvailable() { return connected; }
    public static void setConnected(boolean c) { connected = c; }
    public static void openURL(String url) { lastURL = url; }
    public static String getLastURL() { return lastURL; }
    public static int lastURLCodePointAt(int index) { return lastURL.codePointAt(lastURL.offsetByCodePoints(0, index)); }
    public static int lastURLLength() { return lastURL.length(); }
    public static int getRemovedViews() { return removedViews; }

    public static AndroidUtils getAndroidUtils() { return utils; }
    public static CompassReader getCompassReader() { return compass; }
    public static KeyboardInput createKeyboardInput(int id) { return new KeyboardInput(id); }
    public static BannerAd createBannerAd() { return new BannerAd(); }
    public static AbstractNativeWebView createNormalWebView() { return new NativeWebView(); }
    public static AbstractNativeWebView createMinigamesWebView(boolean notFullScreen) { return new MinigameWebView(); }
    public static void removeBannerAd(BannerAd banner) { removedBanners++; }
    public static void removeWebView(AbstractNativeWebView view) { removedViews++; }

    // Test hooks that fire the callbacks as the real host would.
    public static void fireBackKey() { nativeOnBackKeyPressed(); }
    public static void fireRegistered(String user, String password) { nativeSetCredentialsAfterRegister(user, password); }

    static native void nativeOnBackKeyPressed();
    static native void nativeOnWillEnterBackground();
    static native void nativeOnDidEnterForeground();
    static native void nativeSetCredentialsAfterRegister(String user, String password);
}
