/*
 * Resolves a method by climbing from the asked class through its parent links until one defines
 * the name, so a subclass overrides a method by defining that name itself.
 */
#include "host/desktop/DesktopClassTable.h"

void DesktopClassTable::define(const std::string& classPath, const std::string& method,
                               const std::string& descriptor, Run run) {
    // Indexing makes the class on first mention, so define and setParent may come in either order;
    // defining a name again replaces its method.
    classes_[classPath].methods[method] = Method{descriptor, std::move(run)};
}

void DesktopClassTable::setParent(const std::string& classPath, const std::string& parent) {
    classes_[classPath].parent = parent;
}

const DesktopClassTable::Method* DesktopClassTable::find(const std::string& classPath,
                                                         const std::string& method) const {
    std::string cls = classPath;
    // Bounded, so that a class made its own ancestor ends the search instead of hanging it.
    for (int depth = 0; depth < 16 && !cls.empty(); ++depth) {
        auto c = classes_.find(cls);
        // An unknown class path ends the search, even when it was reached as a parent.
        if (c == classes_.end()) {
            return nullptr;
        }
        auto m = c->second.methods.find(method);
        if (m != c->second.methods.end()) {
            return &m->second;
        }
        cls = c->second.parent;
    }
    return nullptr;
}

bool DesktopClassTable::remove(const std::string& classPath, const std::string& method) {
    auto c = classes_.find(classPath);
    return c != classes_.end() && c->second.methods.erase(method) > 0;
}
