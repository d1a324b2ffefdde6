package com.torvelsoft.rumbolax;

// The native library's view of the phone host: the natives it exports and
// the static methods it calls back. Plain Java on purpose: the Android
// activity (TorvelActivity) and the desktop's JVM test of the bridge both
// compile this one file, so the two cannot drift apart from the library.
//
// Threads: the engine natives and the callbacks the library makes for
// drawing (DecodeImage, RenderText) run on the GL thread; Purchases,
// GetUUID, GetLanguage and Fetched may be called from any thread.
public class torvel {
    // The library's name for System.loadLibrary.
    public static final String LIBRARY = "rumbolax";

    // Touch phases of nativeTouch.
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    // Line alignment of RenderText, as the library numbers it.
    public static final int ALIGN_LEFT = 0;
    public static final int ALIGN_CENTRE = 1;
    public static final int ALIGN_RIGHT = 2;

    // What the library asks of the host. Pixels go back as an int array:
    // {width, height, then width x height ARGB values with straight alpha,
    // rows top to bottom}; {0, 0} is an empty picture.
    public interface Host {
        // Sell store item `item`; a sale is reported with Purchases(item).
        void request(int item);
        void interstitial();
        void showBanner();
        void hideBanner();
        // An image file's bytes decoded, or null when they are no image.
        int[] decodeImage(byte[] file);
        // White text with a black outline of `outline` pixels in the TrueType
        // font at fontPath; "\n" starts a line.
        int[] renderText(String fontPath, int pointSize, String text, int outline, int align);
        // GET `url` away from the calling thread and answer with
        // Fetched(request, status, body), status 0 when there is no answer.
        void fetch(String url, int request);
        void showMessage(String title, String message);
        void openUrl(String url);
    }

    private static volatile Host host;

    public static void setHost(Host newHost) {
        host = newHost;
    }

    // Called by the library. Without a host the calls do nothing and the
    // library gets no pictures.
    public static void OnRequest(int item) {
        Host h = host;
        if (h != null) h.request(item);
    }

    public static void OnInterstitial() {
        Host h = host;
        if (h != null) h.interstitial();
    }

    public static void OnShowBanner() {
        Host h = host;
        if (h != null) h.showBanner();
    }

    public static void OnHideBanner() {
        Host h = host;
        if (h != null) h.hideBanner();
    }

    static int[] DecodeImage(byte[] file) {
        Host h = host;
        return h != null ? h.decodeImage(file) : null;
    }

    static int[] RenderText(String fontPath, int pointSize, String text, int outline, int align) {
        Host h = host;
        return h != null ? h.renderText(fontPath, pointSize, text, outline, align) : null;
    }

    static void Fetch(String url, int request) {
        Host h = host;
        if (h != null) h.fetch(url, request);
        else Fetched(request, 0, null);
    }

    static void ShowMessage(String title, String message) {
        Host h = host;
        if (h != null) h.showMessage(title, message);
    }

    static void OpenUrl(String url) {
        Host h = host;
        if (h != null) h.openUrl(url);
    }

    // A purchase of store item `item` succeeded.
    public native void Purchases(int item);
    // The device id, the source of the player's user id.
    public native void GetUUID(String uuid);
    // The language ("kr" for Korean); before nativeStart.
    public native void GetLanguage(String language);

    // Starts the game on a width x height surface (or takes the new size when
    // it runs); false when it cannot start.
    public static native boolean nativeStart(String dataDir, String saveDir, int width, int height);
    // One frame; false once the game has ended.
    public static native boolean nativeFrame();
    // Touches of one phase in surface pixels, origin top-left.
    public static native void nativeTouch(int phase, int[] ids, float[] xs, float[] ys);
    public static native void nativeBack();
    public static native void nativePause();
    public static native void nativeResume();
    // Ends the game with the GL context still current.
    public static native void nativeStop();
    // The answer to Fetch(url, request).
    public static native void Fetched(int request, int status, byte[] body);
}
