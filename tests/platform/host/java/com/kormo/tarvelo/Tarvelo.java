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

    // The registration page's return reaches the activity as an address it is opened with (on the phone,
    // the intent of either scheme with the host "register"): the new account's name and password, in the
    // query parameters "username" and "password", go to the library. Anything else is not taken.
    public static boolean onIncomingURL(String url) {
        if (url == null) {
            return false;
        }
        java.net.URI uri;
        try {
            uri = new java.net.URI(url);
        } catch (java.net.URISyntaxException e) {
            return false;
        }
        String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase(java.util.Locale.ROOT);
        if (!(scheme.equals("mundotarvelo") || scheme.equals("zoroderereza")) || !"register".equals(uri.getHost())) {
            return false;
        }
        String user = null;
        String password = null;
        String query = uri.getRawQuery() == null ? "" : uri.getRawQuery();
        for (String pair : query.split("&")) {
            int equals = pair.indexOf('=');
            String name = equals < 0 ? pair : pair.substring(0, equals);
            String value = equals < 0 ? "" : pair.substring(equals + 1);
            try {
                value = java.net.URLDecoder.decode(value, "UTF-8");
            } catch (IllegalArgumentException | java.io.UnsupportedEncodingException e) {
                return false;
            }
            if (name.equals("username")) {
                user = value;
            } else if (name.equals("password")) {
                password = value;
            }
        }
        if (user == null || password == null || user.isEmpty() || password.isEmpty()) {
            return false;
        }
        nativeSetCredentialsAfterRegister(user, password);
        return true;
    }

    // Test hooks that fire the callbacks as the real host would.
    public static void fireBackKey() { nativeOnBackKeyPressed(); }
    public static void fireRegistered(String user, String password) { nativeSetCredentialsAfterRegister(user, password); }

    static native void nativeOnBackKeyPressed();
    static native void nativeOnWillEnterBackground();
    static native void nativeOnDidEnterForeground();
    static native void nativeSetCredentialsAfterRegister(String user, String password);
}
