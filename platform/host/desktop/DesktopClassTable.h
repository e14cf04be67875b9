#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/HostValue.h"

class DesktopObject;

// The desktop host's classes, each with its methods and the class it inherits from. Not synchronised:
// the DesktopHost's lock guards it.
class DesktopClassTable {
public:
    // `self` is null for a static method.
    using Run = std::function<HostValue(DesktopObject* self, const std::vector<HostValue>& args)>;
    struct Method {
        std::string descriptor;
        Run run;
    };

    void define(const std::string& classPath, const std::string& method, const std::string& descriptor,
                Run run);
    void setParent(const std::string& classPath, const std::string& parent);
    // The method of the class or of the nearest parent that has it; null when none has.
    const Method* find(const std::string& classPath, const std::string& method) const;
    // Takes a method away from the class that defines it, and so from the subclasses that inherit it.
    // False when the class has no such method of its own.
    bool remove(const std::string& classPath, const std::string& method);

private:
    struct Class {
        std::string parent;
        std::map<std::string, Method> methods;
    };

    std::map<std::string, Class> classes_;
};
