#pragma once

// Page loads of a web view; both do nothing by default.
class CommonNativeWebViewDelegate {
public:
    virtual ~CommonNativeWebViewDelegate() = default;
    virtual void onBeginLoad() {}
    virtual void onEndLoad(bool /*success*/) {}
};

class NativeWebViewDelegate : public CommonNativeWebViewDelegate {};
