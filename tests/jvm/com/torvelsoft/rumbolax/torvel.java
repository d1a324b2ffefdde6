package com.torvelsoft.rumbolax;

import java.util.ArrayList;
import java.util.List;

// The phone host class as the native library sees it, recording each call
// the library makes.
public class torvel {
    public static int showBannerCalls;
    public static int hideBannerCalls;
    public static int interstitialCalls;
    public static final List<Integer> requests = new ArrayList<>();
    public static String lastCallThread = "";

    // A negative item is a broken request: the store refuses it loudly.
    public static synchronized void OnRequest(int item) {
        lastCallThread = Thread.currentThread().getName();
        if (item < 0) throw new IllegalArgumentException("no store item " + item);
        requests.add(item);
    }

    public static synchronized void OnInterstitial() {
        lastCallThread = Thread.currentThread().getName();
        ++interstitialCalls;
    }

    public static synchronized void OnShowBanner() {
        lastCallThread = Thread.currentThread().getName();
        ++showBannerCalls;
    }

    public static synchronized void OnHideBanner() {
        lastCallThread = Thread.currentThread().getName();
        ++hideBannerCalls;
    }

    public native void Purchases(int item);
    public native void GetUUID(String uuid);
    public native void GetLanguage(String language);
}
