package com.kormo.tarvelo;

public class CompassReader {
    public boolean startCompass() { return true; }
    public void stopCompass() {}
    public void fire(float heading) { nativeOnCompassUpdate(heading); }

    static native void nativeOnCompassUpdate(float heading);
}
