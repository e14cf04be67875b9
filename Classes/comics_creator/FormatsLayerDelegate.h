/*
 * Receives the chosen layout from the chooser, by a reference to be copied if needed after the
 * call.
 */
#pragma once

namespace comicscreatorv2 {

class FormatsLayer;
struct ComicFormat;

class FormatsLayerDelegate {
public:
    virtual ~FormatsLayerDelegate() = default;
    virtual void onFormatsLayerSelectedFormat(FormatsLayer* layer, const ComicFormat& format) = 0;
    virtual void onFormatsLayerCancel(FormatsLayer* layer) = 0;
};

}  // namespace comicscreatorv2
