// Test-only natives (core_probe.cpp) that drive the library's host bridge
// the way the game does on its frame thread, and read back what reached it.
final class CoreProbe {
    private CoreProbe() {}

    // A new bridge, with a banner layer when asked.
    static native void start(boolean withBanner);
    static native void stop();

    static native boolean showBanner(int show);
    static native boolean interstitial();
    static native boolean request(int item);
    // The same request from a thread the Java VM does not know.
    static native boolean requestFromNativeThread(int item);
    // A host call straight through the installed host runtime.
    static native boolean callHost(String classPath, String method, String signature, int arg, boolean withArg);

    // The bridge's values as UTF-8 bytes.
    static native byte[] uuid();
    static native byte[] language();
    static native byte[] bridgeCountryCode();

    // The frame thread's hand-off: the purchases handed to the game server.
    static native int[] deliverPurchases();

    // The phone side: its calls into the host class, a picture through the
    // host's decoder (RGBA bytes, null when refused), and its HTTP service
    // with the answers its callbacks got ("TAG ok|failed STATUS BODY" lines).
    static native boolean bindPhone();
    static native byte[] decodeImage(byte[] file);
    static native void startPhoneHttp();
    static native void stopPhoneHttp();
    static native boolean phoneHostAfterARun();
    static native void phoneGet(String url, String tag);
    static native byte[] phonePoll();
}
