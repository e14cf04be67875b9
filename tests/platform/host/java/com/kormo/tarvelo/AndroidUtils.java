package com.kormo.tarvelo;

import android.content.res.AssetManager;

public class AndroidUtils {
    private final AssetManager assets = new AssetManager();

    public String getAppVersion() { return "3.2"; }
    public String getBuildVersion() { return "41"; }
    public float getDensity() { return 1.5f; }
    public void setWallpaper(String path) {
        if (path.contains("..")) {
            throw new IllegalArgumentException(path);
        }
    }
    public AssetManager getAssetManager() { return assets; }

    public static String askLocalized(String key) { return nativeGetLocalizedString(key); }

    static native String nativeGetLocalizedString(String key);
}
