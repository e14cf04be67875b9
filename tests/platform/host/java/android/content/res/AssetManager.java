package android.content.res;

import java.io.ByteArrayInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;

// Stand-in for the platform's asset manager: only the open call the bridge uses.
public class AssetManager {
    public InputStream open(String name) throws IOException {
        if (name.equals("strings/pt.mo")) {
            byte[] bytes = new byte[40000];
            for (int i = 0; i < bytes.length; i++) {
                bytes[i] = (byte) (i * 7);
            }
            return new ByteArrayInputStream(bytes);
        }
        throw new FileNotFoundException(name);
    }
}
