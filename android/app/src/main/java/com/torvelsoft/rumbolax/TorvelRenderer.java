package com.torvelsoft.rumbolax;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// Runs the game on the GL thread: started on the first surface size, one
// native frame per render, and the activity finished once the game ends.
final class TorvelRenderer implements GLSurfaceView.Renderer {
    private final TorvelActivity activity;
    private final String dataDir;
    private final String saveDir;
    private boolean ended;

    TorvelRenderer(TorvelActivity activity, String dataDir, String saveDir) {
        this.activity = activity;
        this.dataDir = dataDir;
        this.saveDir = saveDir;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {}

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (ended) return;
        if (!torvel.nativeStart(dataDir, saveDir, width, height)) end();
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (!ended && !torvel.nativeFrame()) end();
    }

    private void end() {
        ended = true;
        torvel.nativeStop();
        activity.finishFromRenderer();
    }
}
