package com.torvelsoft.rumbolax;

import android.app.Activity;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.provider.Settings;
import android.util.Log;
import android.view.Choreographer;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;
import android.view.WindowManager;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Locale;

// The game's one screen: a GLSurfaceView whose renderer runs the native
// frame, with touches, the back key and the pause / resume of the app
// handed to the library on the GL thread.
public class TorvelActivity extends Activity implements Choreographer.FrameCallback {
    static final String TAG = "rumbolax";
    // The game draws a frame every 1/30 s (its frame interval); the display
    // may refresh faster.
    private static final long FRAME_NANOS = 1_000_000_000L / 30;
    private static final long FRAME_SLACK_NANOS = 2_000_000L;  // a vsync a little early still counts
    private static final String DATA_FOLDER = "data";
    private static final String UNPACKED_STAMP = ".unpacked";

    static {
        System.loadLibrary(torvel.LIBRARY);
    }

    private GLSurfaceView view;
    private long lastFrameNanos;
    private boolean ticking;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        torvel.setHost(new AndroidHost(this));
        // The language must reach the library before the game starts.
        torvel bridge = new torvel();
        bridge.GetLanguage(Locale.getDefault().getLanguage().equals("ko") ? "kr" : Locale.getDefault().getLanguage());
        String deviceId = Settings.Secure.getString(getContentResolver(), Settings.Secure.ANDROID_ID);
        if (deviceId != null) bridge.GetUUID(deviceId);

        File data = new File(getFilesDir(), DATA_FOLDER);
        if (!unpackAssets(data)) {
            Log.e(TAG, "cannot unpack the packaged files into " + data);
            finish();
            return;
        }
        File saves = getFilesDir();
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        // The textures live in the context: keep it while paused.
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(new TorvelRenderer(this, data.getPath() + "/", saves.getPath() + "/"));
        view.setRenderMode(GLSurfaceView.RENDERMODE_WHEN_DIRTY);
        setContentView(view);
        hideSystemBars();
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (view == null) return;
        view.onResume();
        view.queueEvent(torvel::nativeResume);
        ticking = true;
        Choreographer.getInstance().postFrameCallback(this);
    }

    @Override
    protected void onPause() {
        if (view != null) {
            ticking = false;
            Choreographer.getInstance().removeFrameCallback(this);
            view.queueEvent(torvel::nativePause);
            view.onPause();
        }
        super.onPause();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    // Every vsync: a frame once the game's interval has passed.
    @Override
    public void doFrame(long frameTimeNanos) {
        if (!ticking) return;
        if (frameTimeNanos - lastFrameNanos >= FRAME_NANOS - FRAME_SLACK_NANOS) {
            lastFrameNanos = frameTimeNanos;
            view.requestRender();
        }
        Choreographer.getInstance().postFrameCallback(this);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        if (view == null) return false;
        final int action = event.getActionMasked();
        final int phase;
        final boolean onePointer;
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                phase = torvel.TOUCH_BEGAN;
                onePointer = true;
                break;
            case MotionEvent.ACTION_MOVE:
                phase = torvel.TOUCH_MOVED;
                onePointer = false;
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                phase = torvel.TOUCH_ENDED;
                onePointer = true;
                break;
            case MotionEvent.ACTION_CANCEL:
                phase = torvel.TOUCH_CANCELLED;
                onePointer = false;
                break;
            default:
                return super.onTouchEvent(event);
        }
        final int first = onePointer ? event.getActionIndex() : 0;
        final int count = onePointer ? 1 : event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(first + i);
            xs[i] = event.getX(first + i);
            ys[i] = event.getY(first + i);
        }
        view.queueEvent(() -> torvel.nativeTouch(phase, ids, xs, ys));
        return true;
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyDown(keyCode, event);
        // The game decides what back means (a popup closes, the title asks
        // to quit); it ends the app itself through nativeFrame.
        if (view != null && event.getRepeatCount() == 0) view.queueEvent(torvel::nativeBack);
        return true;
    }

    @Override
    protected void onDestroy() {
        torvel.setHost(null);
        super.onDestroy();
    }

    void finishFromRenderer() {
        runOnUiThread(this::finish);
    }

    private void hideSystemBars() {
        if (view == null) return;
        view.setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }

    // The library reads its packaged files from a folder: they are copied out
    // of the package once per app version.
    private boolean unpackAssets(File data) {
        String version;
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            version = String.valueOf(info.lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            version = "unknown";
        }
        File stamp = new File(data, UNPACKED_STAMP);
        if (readStamp(stamp).equals(version)) return true;
        try {
            copyAssets(getAssets(), "", data);
            try (OutputStream out = new FileOutputStream(stamp)) {
                out.write(version.getBytes("UTF-8"));
            }
            return true;
        } catch (IOException e) {
            Log.e(TAG, "unpacking the packaged files failed", e);
            return false;
        }
    }

    private static String readStamp(File stamp) {
        try (InputStream in = new java.io.FileInputStream(stamp)) {
            byte[] bytes = new byte[64];
            int n = in.read(bytes);
            return n > 0 ? new String(bytes, 0, n, "UTF-8") : "";
        } catch (IOException e) {
            return "";
        }
    }

    private static void copyAssets(AssetManager assets, String path, File target) throws IOException {
        String[] names = assets.list(path);
        if (names == null || names.length == 0) {
            // A file (an empty folder lists nothing too, and has nothing to copy).
            try (InputStream in = assets.open(path)) {
                File parent = target.getParentFile();
                if (parent != null && !parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot create " + parent);
                try (OutputStream out = new FileOutputStream(target)) {
                    byte[] buffer = new byte[64 * 1024];
                    for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
                }
            } catch (java.io.FileNotFoundException e) {
                if (!path.isEmpty()) Log.w(TAG, "skipped " + path);
            }
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot create " + target);
        for (String name : names) copyAssets(assets, path.isEmpty() ? name : path + "/" + name, new File(target, name));
    }
}
