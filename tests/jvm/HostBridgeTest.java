import com.torvelsoft.rumbolax.torvel;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Loads the native core into this VM as the phone host does and checks the
// bridge both ways: the library's host calls reach the host class, and the
// host's three entry points reach the library, from any thread.
public final class HostBridgeTest {
    private static final String HOST_CLASS = "com/torvelsoft/rumbolax/torvel";
    private static final String NATIVE_THREAD = "rumbolax-host";

    private static int passed;
    private static int failed;

    private static void check(boolean ok, String what) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    private static String text(byte[] utf8) {
        return new String(utf8, StandardCharsets.UTF_8);
    }

    private static void runOn(Runnable body) throws InterruptedException {
        Thread thread = new Thread(body, "host-delivery");
        thread.start();
        thread.join();
    }

    private static List<Integer> list(int[] values) {
        List<Integer> out = new ArrayList<>();
        for (int v : values) out.add(v);
        return out;
    }

    private static boolean threadAlive(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name)) return true;
        return false;
    }

    // The language comes before the bridge exists, from the host's thread;
    // the bridge keeps the one it found at construction.
    private static void languageAndDeviceId(torvel host) throws InterruptedException {
        runOn(() -> host.GetLanguage("kr"));
        CoreProbe.start(true);
        checkEquals("kr", text(CoreProbe.bridgeCountryCode()), "bridge copies the language at construction");
        host.GetLanguage("us");
        checkEquals("us", text(CoreProbe.language()), "later language reaches the library");
        checkEquals("kr", text(CoreProbe.bridgeCountryCode()), "bridge copy stays");
        host.GetLanguage(null);
        checkEquals("us", text(CoreProbe.language()), "null language keeps the old one");

        String id = "유저-\uD83D\uDE00-0123abcd";
        runOn(() -> host.GetUUID(id));
        checkEquals(id, text(CoreProbe.uuid()), "device id arrives as UTF-8");
        host.GetUUID(null);
        checkEquals(id, text(CoreProbe.uuid()), "null device id keeps the old one");

        // The host thread writes while the frame thread reads: every read is
        // one whole value.
        String a = "a".repeat(48), b = "b".repeat(48);
        Thread writer = new Thread(() -> {
            for (int i = 0; i < 2000; ++i) host.GetLanguage(i % 2 == 0 ? a : b);
        }, "host-delivery");
        writer.start();
        boolean whole = true;
        while (writer.isAlive()) {
            String seen = text(CoreProbe.language());
            whole &= seen.equals(a) || seen.equals(b) || seen.equals("us");
        }
        writer.join();
        check(whole, "language read while the host writes is never torn");
        CoreProbe.stop();
    }

    private static void banner() {
        CoreProbe.start(false);
        check(!CoreProbe.showBanner(1), "no banner layer: show does nothing");
        checkEquals(0, torvel.showBannerCalls, "no banner layer: host not called");
        CoreProbe.start(true);
        check(CoreProbe.showBanner(1), "banner shown");
        check(CoreProbe.showBanner(0), "banner hidden");
        checkEquals(1, torvel.showBannerCalls, "OnShowBanner called once");
        checkEquals(1, torvel.hideBannerCalls, "OnHideBanner called once");
        check(CoreProbe.interstitial(), "interstitial accepted");
        checkEquals(1, torvel.interstitialCalls, "OnInterstitial called once");
        CoreProbe.stop();
    }

    private static void requests() {
        CoreProbe.start(true);
        check(CoreProbe.request(3), "request accepted");
        check(!CoreProbe.request(-1), "a request the host throws on is refused");
        check(CoreProbe.request(8), "next request works after the host threw");
        checkEquals(Arrays.asList(3, 8), torvel.requests, "OnRequest got the items");
        check(CoreProbe.requestFromNativeThread(4), "request from a native thread accepted");
        checkEquals(4, torvel.requests.get(torvel.requests.size() - 1), "native thread's item arrived");
        checkEquals(NATIVE_THREAD, torvel.lastCallThread, "native thread was attached for the call");
        check(!threadAlive(NATIVE_THREAD), "native thread detached after the call");
        CoreProbe.stop();
    }

    private static void missingMethods() {
        int before = torvel.requests.size() + torvel.showBannerCalls;
        check(!CoreProbe.callHost(HOST_CLASS, "OnNoSuchMethod", "()V", 0, false), "missing method gives false");
        check(!CoreProbe.callHost(HOST_CLASS, "OnRequest", "()V", 0, false), "wrong signature gives false");
        check(!CoreProbe.callHost("com/torvelsoft/rumbolax/missing", "OnShowBanner", "()V", 0, false),
              "missing class gives false");
        check(!CoreProbe.callHost(HOST_CLASS, "OnRequest", "(I)V", 0, false), "int method without int gives false");
        checkEquals(before, torvel.requests.size() + torvel.showBannerCalls, "nothing was called");
        check(CoreProbe.callHost(HOST_CLASS, "OnRequest", "(I)V", 9, true), "a present method still works");
        checkEquals(9, torvel.requests.get(torvel.requests.size() - 1), "its item arrived");
    }

    // Purchases wait in the library until the frame thread hands them on.
    private static void purchases(torvel host) throws InterruptedException {
        CoreProbe.start(true);
        host.Purchases(2);
        runOn(() -> host.Purchases(7));
        checkEquals(Arrays.asList(2, 7), list(CoreProbe.deliverPurchases()), "purchases handed on in order");
        checkEquals(0, CoreProbe.deliverPurchases().length, "each purchase is handed on once");

        final int count = 5000;
        Thread store = new Thread(() -> {
            for (int i = 0; i < count; ++i) host.Purchases(i);
        }, "host-delivery");
        store.start();
        List<Integer> bought = new ArrayList<>();
        while (store.isAlive()) bought.addAll(list(CoreProbe.deliverPurchases()));
        store.join();
        bought.addAll(list(CoreProbe.deliverPurchases()));
        boolean inOrder = bought.size() == count;
        for (int i = 0; inOrder && i < count; ++i) inOrder = bought.get(i) == i;
        check(inOrder, "purchases from the host thread all arrive once, in order (got " + bought.size() + ")");
        CoreProbe.stop();
    }

    public static void main(String[] args) throws InterruptedException {
        System.loadLibrary("rumbolax_core_probe");
        torvel host = new torvel();
        languageAndDeviceId(host);
        banner();
        requests();
        missingMethods();
        purchases(host);
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
