#pragma once

#include <string>

#include "webviews/CommonNativeWebViewDelegate.h"
#include "webviews/NativeCallParams.h"

// The online world's view: its loads, the page's native calls and the page's close button.
class MMOWebViewDelegate : public CommonNativeWebViewDelegate {
public:
    virtual void onNativeCall(const std::string& /*name*/, const NativeCallParams::Pairs& /*params*/) {}
    virtual void onCloseFromNative() {}
};
