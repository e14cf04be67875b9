#pragma once

#include <vector>

#include "engine/Counted.h"
#include "engine/Ptr.h"
#include "engine/render/Surface.h"
#include "events/TextureAsyncLoaderDelegate.h"
#include "events/TextureAsyncLoaderItem.h"

// Loads a list of textures through the texture cache's background loader and reports progress to its
// delegate on the drawing thread. The loader keeps itself, and every texture loaded so far, alive until
// the last load has come back; a failed load counts as done without a texture. A delegate that goes away
// first detaches itself with setDelegate(nullptr).
class TextureAsyncLoader : public eng::Counted {
public:
    static TextureAsyncLoader* startAsyncLoad(const std::vector<TextureAsyncLoaderItem>& items,
                                              TextureAsyncLoaderDelegate* delegate);

    bool init(const std::vector<TextureAsyncLoaderItem>& items, TextureAsyncLoaderDelegate* delegate);

    std::vector<eng::Surface*> getLoadedTextures() const;
    void setDelegate(TextureAsyncLoaderDelegate* delegate) { _delegate = delegate; }
    TextureAsyncLoaderDelegate* delegate() const { return _delegate; }
    bool finished() const { return _pending == 0; }

private:
    void start();
    void onLoaded(eng::Surface* surface);

    std::vector<TextureAsyncLoaderItem> _items;
    TextureAsyncLoaderDelegate* _delegate = nullptr;
    std::vector<eng::Ptr<eng::Surface>> _loaded;
    size_t _pending = 0;
};
