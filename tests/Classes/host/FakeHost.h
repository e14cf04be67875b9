/*
 * Answers host calls from a table keyed by class, method and descriptor together, so a test
 * decides exactly what exists. Static calls look under the class they name and object calls under
 * the class the object reports; both end in run. An answer of nullopt means not defined, unlike
 * the empty HostValue that a void method returns.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/HostBackend.h"

// A scriptable back end: methods are answered by the handlers a test installs, and every call that
// reached it is recorded as "Class.method".
class FakeHost : public HostBackend {
public:
    // Counts itself in and out through a pointer into the host, so the host must outlive its
    // objects.
    class Object : public HostObject {
    public:
        Object(std::string cls, int* liveCount) : _cls(std::move(cls)), _live(liveCount) { ++*_live; }
        ~Object() override { --*_live; }
        std::string className() const override { return _cls; }

    private:
        std::string _cls;
        int* _live;
    };
    using Handler = std::function<HostValue(const std::vector<HostValue>&)>;

    // Installing the same triple again replaces the handler; another descriptor makes a separate
    // entry.
    void on(const std::string& cls, const std::string& method, const std::string& descriptor, Handler h) {
        _methods[{cls, method, descriptor}] = std::move(h);
    }
    // A factory that makes a new object of `objectClass` at each call.
    void factory(const std::string& method, const std::string& descriptor, const std::string& objectClass) {
        on("com/kormo/tarvelo/Tarvelo", method, descriptor,
           [this, objectClass](const std::vector<HostValue>&) {
               return HostValue::ofObject(std::make_shared<Object>(objectClass, &liveObjects));
           });
    }

    std::optional<HostValue> callStatic(const std::string& cls, const std::string& method,
                                        const std::string& d, const std::vector<HostValue>& args) override {
        return run(cls, method, d, args);
    }
    std::optional<HostValue> callMethod(const HostObject& o, const std::string& method, const std::string& d,
                                        const std::vector<HostValue>& args) override {
        return run(o.className(), method, d, args);
    }
    std::optional<std::vector<unsigned char>> readAsset(const HostObject&, const std::string& path) override {
        auto it = assets.find(path);
        if (it == assets.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    std::vector<std::string> calls;
    // Grows in step with calls. The stored values keep the objects passed alive until this is
    // cleared.
    std::vector<std::vector<HostValue>> arguments;
    std::map<std::string, std::vector<unsigned char>> assets;
    int liveObjects = 0;

private:
    std::optional<HostValue> run(const std::string& cls, const std::string& method, const std::string& d,
                                 const std::vector<HostValue>& args) {
        auto it = _methods.find({cls, method, d});
        // An unknown method leaves no record, so calls lists only what was answered.
        if (it == _methods.end()) {
            return std::nullopt;
        }
        // "com/kormo/tarvelo/Tarvelo" becomes "Tarvelo". Without a slash, npos + 1 wraps to 0 and
        // the whole name stays.
        const size_t slash = cls.rfind('/');
        calls.push_back(cls.substr(slash + 1) + "." + method);
        arguments.push_back(args);
        return it->second(args);
    }

    std::map<std::tuple<std::string, std::string, std::string>, Handler> _methods;
};
