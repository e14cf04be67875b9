#pragma once

class TextureAsyncLoader;

// Hears a background texture load: its start, its progress (0 to 1) and its end.
class TextureAsyncLoaderDelegate {
public:
    virtual ~TextureAsyncLoaderDelegate() = default;
    virtual void onTextureAsyncLoaderBegin(TextureAsyncLoader* /*loader*/) {}
    virtual void onTextureAsyncLoaderProgress(float /*fraction*/, TextureAsyncLoader* /*loader*/) {}
    virtual void onTextureAsyncLoaderFinished(TextureAsyncLoader* /*loader*/) {}
};
