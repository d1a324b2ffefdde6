import com.torvelsoft.rumbolax.torvel;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Function;

// Loads the native core into this VM as the phone host does and checks the
// bridge both ways: the library's host calls reach the host class, and the
// host's entry points reach the library, from any thread. The host class is
// the phone's own (android/.../torvel.java) with a recording host installed.
public final class HostBridgeTest {
    // The phone host as the library sees it, recording each call it gets.
    static final class RecordingHost implements torvel.Host {
        int showBannerCalls;
        int hideBannerCalls;
        int interstitialCalls;
        final List<Integer> requests = new ArrayList<>();
        String lastCallThread = "";
        Function<byte[], int[]> decoder = file -> null;
        final List<String> fetches = new ArrayList<>();

        private void called() {
            lastCallThread = Thread.currentThread().getName();
        }

        // A negative item is a broken request: the store refuses it loudly.
        @Override public synchronized void request(int item) {
            called();
            if (item < 0) throw new IllegalArgumentException("no store item " + item);
            requests.add(item);
        }
        @Override public synchronized void interstitial() { called(); ++interstitialCalls; }
        @Override public synchronized void showBanner() { called(); ++showBannerCalls; }
        @Override public synchronized void hideBanner() { called(); ++hideBannerCalls; }
        @Override public int[] decodeImage(byte[] file) { return decoder.apply(file); }
        @Override public int[] renderText(String fontPath, int pointSize, String text, int outline, int align) {
            return new int[] {0, 0};
        }
        @Override public synchronized void fetch(String url, int request) { fetches.add(request + " " + url); }
        @Override public void showMessage(String title, String message) {}
        @Override public void openUrl(String url) {}
    }

    private static final RecordingHost recorder = new RecordingHost();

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
        checkEquals(0, recorder.showBannerCalls, "no banner layer: host not called");
        CoreProbe.start(true);
        check(CoreProbe.showBanner(1), "banner shown");
        check(CoreProbe.showBanner(0), "banner hidden");
        checkEquals(1, recorder.showBannerCalls, "OnShowBanner called once");
        checkEquals(1, recorder.hideBannerCalls, "OnHideBanner called once");
        check(CoreProbe.interstitial(), "interstitial accepted");
        checkEquals(1, recorder.interstitialCalls, "OnInterstitial called once");
        CoreProbe.stop();
    }

    private static void requests() {
        CoreProbe.start(true);
        check(CoreProbe.request(3), "request accepted");
        check(!CoreProbe.request(-1), "a request the host throws on is refused");
        check(CoreProbe.request(8), "next request works after the host threw");
        checkEquals(Arrays.asList(3, 8), recorder.requests, "OnRequest got the items");
        check(CoreProbe.requestFromNativeThread(4), "request from a native thread accepted");
        checkEquals(4, recorder.requests.get(recorder.requests.size() - 1), "native thread's item arrived");
        checkEquals(NATIVE_THREAD, recorder.lastCallThread, "native thread was attached for the call");
        check(!threadAlive(NATIVE_THREAD), "native thread detached after the call");
        CoreProbe.stop();
    }

    private static void missingMethods() {
        int before = recorder.requests.size() + recorder.showBannerCalls;
        check(!CoreProbe.callHost(HOST_CLASS, "OnNoSuchMethod", "()V", 0, false), "missing method gives false");
        check(!CoreProbe.callHost(HOST_CLASS, "OnRequest", "()V", 0, false), "wrong signature gives false");
        check(!CoreProbe.callHost("com/torvelsoft/rumbolax/missing", "OnShowBanner", "()V", 0, false),
              "missing class gives false");
        check(!CoreProbe.callHost(HOST_CLASS, "OnRequest", "(I)V", 0, false), "int method without int gives false");
        checkEquals(before, recorder.requests.size() + recorder.showBannerCalls, "nothing was called");
        check(CoreProbe.callHost(HOST_CLASS, "OnRequest", "(I)V", 9, true), "a present method still works");
        checkEquals(9, recorder.requests.get(recorder.requests.size() - 1), "its item arrived");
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

    // Before the game starts every engine entry point does nothing; each
    // call here also shows that the library exports it under the name and
    // signature the host class declares.
    private static void engineBeforeStart() {
        check(!torvel.nativeFrame(), "no frame before the start");
        torvel.nativeTouch(torvel.TOUCH_BEGAN, new int[] {0}, new float[] {1}, new float[] {1});
        torvel.nativeBack();
        torvel.nativePause();
        torvel.nativeResume();
        torvel.nativeStop();
        check(!torvel.nativeStart("/nonexistent", "/nonexistent", 0, 720), "a surface without width is refused");
        check(!torvel.nativeStart(null, null, 1280, 720), "a start without folders is refused");
        check(!torvel.nativeFrame(), "still no frame");
    }

    // The host's pixels (ARGB ints after the size) reach the library as RGBA
    // bytes with straight alpha; anything malformed is refused whole.
    private static void pictures() {
        check(CoreProbe.bindPhone(), "the phone side finds all its callbacks");
        int banners = recorder.showBannerCalls;
        check(CoreProbe.phoneHostAfterARun(), "a second run on the phone still reaches the host class");
        checkEquals(banners + 1, recorder.showBannerCalls, "its host call arrived");
        final int[] two = {2, 1, 0x80FF0102, 0x00000000 | 0x7F00FF};
        final byte[] twoRgba = {(byte) 0xFF, 1, 2, (byte) 0x80, 0x7F, 0, (byte) 0xFF, 0};
        Object[][] cases = {
            {"two pixels", two, twoRgba},
            {"empty picture", new int[] {0, 0}, new byte[0]},
            {"no picture", null, null},
            {"size without pixels", new int[] {2}, null},
            {"one pixel short", new int[] {2, 1, 0}, null},
            {"one pixel more", new int[] {1, 1, 0, 0}, null},
            {"negative width", new int[] {-1, -1, 0}, null},
            {"size past the int range", new int[] {65536, 65536}, null},
        };
        for (Object[] c : cases) {
            final int[] answer = (int[]) c[1];
            recorder.decoder = file -> answer;
            byte[] rgba = CoreProbe.decodeImage(new byte[] {1, 2, 3});
            byte[] expected = (byte[]) c[2];
            check(expected == null ? rgba == null : Arrays.equals(expected, rgba), "picture: " + c[0]);
        }
        recorder.decoder = file -> { throw new IllegalStateException("broken decoder"); };
        check(CoreProbe.decodeImage(new byte[] {1}) == null, "a decoder that throws gives no picture");
        byte[][] seen = new byte[1][];
        recorder.decoder = file -> { seen[0] = file; return new int[] {0, 0}; };
        CoreProbe.decodeImage(new byte[] {(byte) 0x89, 'P', 0, (byte) 0xFF});
        check(Arrays.equals(new byte[] {(byte) 0x89, 'P', 0, (byte) 0xFF}, seen[0]), "the decoder gets the file's bytes");
    }

    // Fetches leave through the host and their answers, from any thread,
    // reach the game on its next poll, once each; refused addresses never
    // reach the host.
    private static void fetches() throws InterruptedException {
        CoreProbe.startPhoneHttp();
        CoreProbe.phoneGet("https://example.invalid/a", "first");
        CoreProbe.phoneGet("http://example.invalid/plain", "refused");
        CoreProbe.phoneGet("https://example.invalid/b", "second");
        checkEquals(2, recorder.fetches.size(), "only the allowed addresses reach the host");
        int first = Integer.parseInt(recorder.fetches.get(0).split(" ")[0]);
        int second = Integer.parseInt(recorder.fetches.get(1).split(" ")[0]);
        checkEquals("refused failed 0 \n", text(CoreProbe.phonePoll()), "a refused address fails on the next poll");
        runOn(() -> torvel.Fetched(second, 404, "gone".getBytes(StandardCharsets.UTF_8)));
        runOn(() -> torvel.Fetched(first, 200, "{\"a\":1}".getBytes(StandardCharsets.UTF_8)));
        torvel.Fetched(first, 200, "again".getBytes(StandardCharsets.UTF_8));
        checkEquals("refused failed 0 \nsecond failed 404 gone\nfirst ok 200 {\"a\":1}\n", text(CoreProbe.phonePoll()),
                    "answers arrive in the order they came, an error status as a failure, each once");
        CoreProbe.phoneGet("https://example.invalid/c", "late");
        int late = Integer.parseInt(recorder.fetches.get(2).split(" ")[0]);
        CoreProbe.stopPhoneHttp();
        torvel.Fetched(late, 200, "stale".getBytes(StandardCharsets.UTF_8));
        CoreProbe.startPhoneHttp();
        CoreProbe.phoneGet("https://example.invalid/d", "next");
        checkEquals("", text(CoreProbe.phonePoll()), "an answer for a stopped run reaches no later request");
        CoreProbe.stopPhoneHttp();
    }

    public static void main(String[] args) throws InterruptedException {
        System.loadLibrary("rumbolax_core_probe");
        torvel.setHost(recorder);
        torvel host = new torvel();
        languageAndDeviceId(host);
        banner();
        requests();
        missingMethods();
        purchases(host);
        engineBeforeStart();
        pictures();
        fetches();
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
