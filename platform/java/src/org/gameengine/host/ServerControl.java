package org.gameengine.host;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.GeneralSecurityException;
import java.security.KeyStore;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import javax.net.ssl.HttpsURLConnection;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManagerFactory;

/**
 * The control path of the local stand-in game server, for a scenario that sets up what the
 * server answers next (a bonus due on the next return, a newer app version). The main job
 * (tools/run_main_job.py) names the server and the authority it trusts in the host's
 * environment; the control path needs no API credentials, and its answers are not shown
 * (a state dump would hold the password the game sent).
 */
final class ServerControl {
    static final String URL_VARIABLE = "STAND_IN_CONTROL_URL";
    static final String CA_VARIABLE = "STAND_IN_CONTROL_CA";
    private static final int TIMEOUT_MILLIS = 10_000;
    private static final int MAX_ANSWER_BYTES = 64 * 1024;

    private ServerControl() {}

    /** Whether the host runs beside a stand-in server it may control. */
    static boolean isAvailable() {
        return System.getenv(URL_VARIABLE) != null && System.getenv(CA_VARIABLE) != null;
    }

    /** Posts one control request; the server's refusal comes back as the exception's text. */
    static void post(String request) throws IOException, GeneralSecurityException {
        HttpsURLConnection connection =
                (HttpsURLConnection) URI.create(System.getenv(URL_VARIABLE)).toURL().openConnection();
        connection.setSSLSocketFactory(trusting(Path.of(System.getenv(CA_VARIABLE))).getSocketFactory());
        connection.setConnectTimeout(TIMEOUT_MILLIS);
        connection.setReadTimeout(TIMEOUT_MILLIS);
        connection.setRequestMethod("POST");
        connection.setDoOutput(true);
        connection.setRequestProperty("Content-Type", "application/json");
        try (OutputStream body = connection.getOutputStream()) {
            body.write(request.getBytes(StandardCharsets.UTF_8));
        }
        int status = connection.getResponseCode();
        if (status != 200) {
            InputStream error = connection.getErrorStream();
            throw new IOException("status " + status + (error == null ? "" : ": " + readBounded(error)));
        }
        readBounded(connection.getInputStream());
    }

    private static SSLContext trusting(Path authority) throws IOException, GeneralSecurityException {
        KeyStore store = KeyStore.getInstance(KeyStore.getDefaultType());
        store.load(null, null);
        try (InputStream in = Files.newInputStream(authority)) {
            int index = 0;
            for (Certificate certificate : CertificateFactory.getInstance("X.509").generateCertificates(in)) {
                store.setCertificateEntry("authority-" + index++, certificate);
            }
        }
        TrustManagerFactory trust = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
        trust.init(store);
        SSLContext context = SSLContext.getInstance("TLS");
        context.init(null, trust.getTrustManagers(), null);
        return context;
    }

    private static String readBounded(InputStream stream) throws IOException {
        try (InputStream in = stream) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] chunk = new byte[4096];
            for (int read; (read = in.read(chunk)) > 0; ) {
                if (out.size() + read > MAX_ANSWER_BYTES) throw new IOException("the answer is too long");
                out.write(chunk, 0, read);
            }
            return out.toString(StandardCharsets.UTF_8);
        }
    }
}
