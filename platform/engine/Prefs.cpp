/*
 * Keeps typed settings in one JSON object that is read on first access and written back on flush.
 * The public methods that touch the state take the mutex and then call the *Locked helpers, which
 * expect it to be held already; the mutex is not recursive, so a helper must not call back into a
 * public method. Getters return the caller's default when a key is absent or holds another type.
 * Setters change memory only and mark it dirty.
 */
#include "engine/Prefs.h"

#include "engine/Files.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <json/reader.h>
#include <json/writer.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {

// Allocated once and not deleted, so destructors of static objects can still use it.
Prefs* Prefs::instance() {
    static Prefs* prefs = new Prefs();
    return prefs;
}

std::string Prefs::pathLocked() const {
    return path_.empty() ? Files::instance()->writableDir() + "UserDefault.json" : path_;
}

void Prefs::loadLocked() const {
    if (loaded_) {
        return;
    }
    // Set before the read, so a missing or malformed file is not tried again on every access.
    loaded_ = true;
    corrupt_ = false;
    values_ = Json::Value(Json::objectValue);
    std::string path = pathLocked();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;  // no file yet: empty defaults
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str(), errors;
    Json::Value root;
    if (!JsonReader::parse(text, root, &errors) || !root.isObject()) {
        logf("Prefs: %s is not a JSON object (%s); starting empty, the file is kept as .bad", path.c_str(),
             errors.c_str());
        // The bad text is still on disk; this tells flushLocked() to move it aside before writing.
        corrupt_ = true;
        return;
    }
    // Assigned only after a full parse, so a half-read document does not reach the values.
    values_ = root;
}

void Prefs::setFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pending changes belong to the old path, so they are written before path_ changes. Dirty
    // values have been loaded, because setters load first.
    if (dirty_) {
        flushLocked();
    }
    path_ = path;
    loaded_ = false;
    dirty_ = false;
}

std::string Prefs::file() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pathLocked();
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // find() returns null for an absent key and, unlike operator[] on a mutable value, inserts
    // nothing.
    const Json::Value* v = values_.find(key.data(), key.data() + key.size());
    return v && v->isString() ? v->asString() : def;
}

void Prefs::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = value;
    dirty_ = true;
}

bool Prefs::getBool(const std::string& key, bool def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    const Json::Value* v = values_.find(key.data(), key.data() + key.size());
    return v && v->isBool() ? v->asBool() : def;
}

void Prefs::setBool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = value;
    dirty_ = true;
}

int Prefs::getInt(const std::string& key, int def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    const Json::Value* v = values_.find(key.data(), key.data() + key.size());
    // isInt() also accepts a whole number stored as a real, within int range: 3.0 gives 3, while
    // 3.5 gives the default.
    return v && v->isInt() ? v->asInt() : def;
}

void Prefs::setInt(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = value;
    dirty_ = true;
}

double Prefs::getDouble(const std::string& key, double def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    const Json::Value* v = values_.find(key.data(), key.data() + key.size());
    // Booleans convert to numbers in the JSON value type; they are not numbers here.
    return v && v->isNumeric() && !v->isBool() ? v->asDouble() : def;
}

void Prefs::setDouble(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = value;
    dirty_ = true;
}

float Prefs::getFloat(const std::string& key, float def) const {
    // Goes through getDouble(), which takes the lock itself; locking here as well would deadlock.
    // Widening the default to double and back loses nothing.
    return static_cast<float>(getDouble(key, def));
}

void Prefs::setFloat(const std::string& key, float value) {
    setDouble(key, value);
}

bool Prefs::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    return values_.isMember(key);
}

void Prefs::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Removing an absent key leaves the dirty flag as it was.
    if (values_.isMember(key)) {
        values_.removeMember(key);
        dirty_ = true;
    }
}

bool Prefs::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without this load, a flush before any other access would replace the file with an empty
    // object.
    loadLocked();
    return flushLocked();
}

bool Prefs::flushLocked() {
    std::string path = pathLocked();
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }
    if (corrupt_) {
        fs::rename(path, path + ".bad", ec);
        // On failure corrupt_ and dirty_ stay as they are, so the old file is untouched and a
        // later flush tries again.
        if (ec) {
            logf("Prefs: cannot keep the unreadable %s aside: %s", path.c_str(), ec.message().c_str());
            return false;
        }
        corrupt_ = false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    std::string text = Json::writeString(builder, values_);
    // Write a sibling file and rename it over the old one, so a crash mid-write never leaves half a file.
    std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename. The explicit flush() is there
        // because a destructor could not report a failed write.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text) || !out.flush()) {
            logf("Prefs: cannot write %s", tmp.c_str());
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        logf("Prefs: cannot replace %s: %s", path.c_str(), ec.message().c_str());
        // The reason is logged first, since this call overwrites ec.
        fs::remove(tmp, ec);
        return false;
    }
    dirty_ = false;
    return true;
}

// Drops unsaved changes, unlike setFile(), which tries to write them. The path is kept.
void Prefs::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    dirty_ = false;
}

}  // namespace eng
