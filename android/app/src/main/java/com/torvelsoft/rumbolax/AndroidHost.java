package com.torvelsoft.rumbolax;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.graphics.Bitmap;
import android.graphics.BitmapFactory;
import android.graphics.Canvas;
import android.graphics.Color;
import android.graphics.Paint;
import android.graphics.Typeface;
import android.net.Uri;
import android.util.Log;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

// What the library asks of the phone, done with Android's own classes:
// pictures and text through android.graphics, fetches on a small thread pool,
// the message box, pages opened by intent. The store and the ads have no
// provider in this build: their calls are logged.
final class AndroidHost implements torvel.Host {
    private static final int TIMEOUT_MS = 20_000;             // as the desktop's HTTP service
    private static final int MAX_ANSWER_BYTES = 4 * 1024 * 1024;
    private static final int FETCH_THREADS = 2;

    private final Activity activity;
    private final ExecutorService fetcher = Executors.newFixedThreadPool(FETCH_THREADS);

    AndroidHost(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void request(int item) {
        Log.w(TorvelActivity.TAG, "no store in this build: item " + item + " not sold");
    }

    @Override
    public void interstitial() {}

    @Override
    public void showBanner() {}

    @Override
    public void hideBanner() {}

    @Override
    public int[] decodeImage(byte[] file) {
        BitmapFactory.Options options = new BitmapFactory.Options();
        options.inPreferredConfig = Bitmap.Config.ARGB_8888;
        options.inPremultiplied = false;  // the library premultiplies itself
        options.inScaled = false;
        Bitmap bitmap = BitmapFactory.decodeByteArray(file, 0, file.length, options);
        if (bitmap == null) return null;
        int[] out = pixels(bitmap);
        bitmap.recycle();
        return out;
    }

    @Override
    public int[] renderText(String fontPath, int pointSize, String text, int outline, int align) {
        Paint paint = new Paint(Paint.ANTI_ALIAS_FLAG);
        try {
            paint.setTypeface(Typeface.createFromFile(fontPath));
        } catch (RuntimeException e) {
            Log.w(TorvelActivity.TAG, "font " + fontPath + " not loaded; the default font draws the text");
        }
        paint.setTextSize(pointSize);
        String[] lines = text.split("\n", -1);
        Paint.FontMetricsInt metrics = paint.getFontMetricsInt();
        int lineHeight = metrics.descent - metrics.ascent;
        float widest = 0;
        for (String line : lines) widest = Math.max(widest, paint.measureText(line));
        int width = (int) Math.ceil(widest) + 2 * outline;
        int height = lineHeight * lines.length + 2 * outline;
        if (width <= 0 || height <= 0) return new int[] {0, 0};
        Bitmap bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
        Canvas canvas = new Canvas(bitmap);
        Paint stroke = new Paint(paint);
        stroke.setStyle(Paint.Style.STROKE);
        stroke.setStrokeWidth(2 * outline);
        stroke.setStrokeJoin(Paint.Join.ROUND);
        stroke.setColor(Color.BLACK);
        paint.setColor(Color.WHITE);
        for (int i = 0; i < lines.length; ++i) {
            float lineWidth = paint.measureText(lines[i]);
            float x = outline + (align == torvel.ALIGN_CENTRE ? (widest - lineWidth) / 2
                    : align == torvel.ALIGN_RIGHT ? widest - lineWidth : 0);
            float y = outline + i * lineHeight - metrics.ascent;
            if (outline > 0) canvas.drawText(lines[i], x, y, stroke);
            canvas.drawText(lines[i], x, y, paint);
        }
        int[] out = pixels(bitmap);
        bitmap.recycle();
        return out;
    }

    @Override
    public void fetch(String url, int request) {
        fetcher.execute(() -> {
            HttpURLConnection connection = null;
            try {
                connection = (HttpURLConnection) new URL(url).openConnection();
                connection.setConnectTimeout(TIMEOUT_MS);
                connection.setReadTimeout(TIMEOUT_MS);
                int status = connection.getResponseCode();
                InputStream in = status >= 400 ? connection.getErrorStream() : connection.getInputStream();
                byte[] body = in == null ? new byte[0] : readAtMost(in, MAX_ANSWER_BYTES);
                torvel.Fetched(request, body == null ? 0 : status, body);
            } catch (IOException | RuntimeException e) {
                Log.w(TorvelActivity.TAG, "fetch failed: " + url + ": " + e);
                torvel.Fetched(request, 0, null);
            } finally {
                if (connection != null) connection.disconnect();
            }
        });
    }

    @Override
    public void showMessage(String title, String message) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(title)
                .setMessage(message)
                .setPositiveButton(android.R.string.ok, null)
                .show());
    }

    @Override
    public void openUrl(String url) {
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
            } catch (ActivityNotFoundException e) {
                Log.w(TorvelActivity.TAG, "nothing opens " + url);
            }
        });
    }

    // {width, height, ARGB...}: getPixels gives straight alpha.
    private static int[] pixels(Bitmap bitmap) {
        int width = bitmap.getWidth(), height = bitmap.getHeight();
        int[] out = new int[2 + width * height];
        out[0] = width;
        out[1] = height;
        bitmap.getPixels(out, 2, width, 0, 0, width, height);
        return out;
    }

    // The stream's bytes, or null when there are more than `limit`.
    private static byte[] readAtMost(InputStream in, int limit) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[16 * 1024];
        try (InputStream stream = in) {
            for (int n; (n = stream.read(buffer)) > 0; ) {
                if (out.size() + n > limit) return null;
                out.write(buffer, 0, n);
            }
        }
        return out.toByteArray();
    }
}
