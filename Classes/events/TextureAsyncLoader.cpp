/*
 * Loads a batch of textures and reports begin, progress and finish to a delegate. start() queues
 * one load per item, and each completion comes back to onLoaded(), which counts down _pending
 * until the batch is done.
 */
#include "events/TextureAsyncLoader.h"

#include "engine/render/SurfaceCache.h"

TextureAsyncLoader* TextureAsyncLoader::startAsyncLoad(const std::vector<TextureAsyncLoaderItem>& items,
                                                       TextureAsyncLoaderDelegate* delegate) {
    TextureAsyncLoader* loader = eng::make<TextureAsyncLoader>(items, delegate);
    if (loader != nullptr) {
        // Begin and progress 0 are reported before this function returns, so the delegate must use
        // the loader passed to it, not the return value.
        loader->start();
    }
    return loader;
}

bool TextureAsyncLoader::init(const std::vector<TextureAsyncLoaderItem>& items,
                              TextureAsyncLoaderDelegate* delegate) {
    _items = items;
    _delegate = delegate;
    return true;
}

void TextureAsyncLoader::start() {
    if (_delegate != nullptr) {
        _delegate->onTextureAsyncLoaderBegin(this);
    }
    // The delegate is checked again before each call because the previous callback may have
    // cleared it.
    if (_delegate != nullptr) {
        _delegate->onTextureAsyncLoaderProgress(0.f, this);
    }
    // An empty list has no completion to wait for, so full progress and finish are reported right
    // here.
    if (_items.empty()) {
        if (_delegate != nullptr) {
            _delegate->onTextureAsyncLoaderProgress(1.f, this);
        }
        if (_delegate != nullptr) {
            _delegate->onTextureAsyncLoaderFinished(this);
        }
        return;
    }
    // The count is set before the first request, so a load that completes at once is still counted
    // correctly.
    _pending = _items.size();
    // Each pending load holds the loader: it lives until its last completion.
    eng::Ptr<TextureAsyncLoader> self(this);
    for (const TextureAsyncLoaderItem& item : _items) {
        eng::SurfaceCache::instance()->loadAsync(
            item.fileName, [self](eng::Surface* surface) { self->onLoaded(surface); }, item.pixelFormat);
    }
}

void TextureAsyncLoader::onLoaded(eng::Surface* surface) {
    // _pending is unsigned, so counting below zero would wrap to a huge number.
    if (_pending == 0) {
        return;
    }
    if (surface != nullptr) {
        _loaded.emplace_back(surface);
    }
    --_pending;
    // The delegate may drop its reference to the loader during a callback, and the members are
    // still read afterwards.
    eng::Ptr<TextureAsyncLoader> keep(this);
    if (_delegate != nullptr) {
        // With four items, the first completion leaves three pending and reports 1 - 3/4 = 0.25.
        _delegate->onTextureAsyncLoaderProgress(
            1.f - static_cast<float>(_pending) / static_cast<float>(_items.size()), this);
    }
    if (_pending == 0 && _delegate != nullptr) {
        _delegate->onTextureAsyncLoaderFinished(this);
    }
}

std::vector<eng::Surface*> TextureAsyncLoader::getLoadedTextures() const {
    std::vector<eng::Surface*> out;
    out.reserve(_loaded.size());
    // Failed loads are absent and the order is that of completion, so an index here need not match
    // the item list. The loader keeps ownership of the textures.
    for (const auto& s : _loaded) {
        out.push_back(s.get());
    }
    return out;
}
