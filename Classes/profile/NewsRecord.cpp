/*
 * Keeps the ids of shown news as JSON text under one preferences key. Reading and saving both
 * start from storedArray(), which answers an empty array for a missing or unreadable value, so a
 * save has an array to append to in every case.
 */
#include "profile/NewsRecord.h"

#include <json/value.h>
#include <json/writer.h>

#include "engine/Prefs.h"
#include "service/JsonAccess.h"

namespace {

Json::Value storedArray() {
    Json::Value root;
    const std::string text = eng::Prefs::instance()->getString(NewsRecord::s_newsRecordKey);
    if (text.empty() || !JsonAccess::parse(text, root, false) || !root.isArray()) {
        return Json::Value(Json::arrayValue);
    }
    return root;
}

}  // namespace

std::vector<std::string> NewsRecord::allNewsIds() {
    std::vector<std::string> ids;
    const Json::Value stored = storedArray();
    for (const Json::Value& id : stored) {
        if (id.isString() && !id.asString().empty()) {
            ids.push_back(id.asString());
        }
    }
    return ids;
}

void NewsRecord::saveNewsIds(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return;
    }
    Json::Value stored = storedArray();
    // Ids are appended without a search for duplicates: saving "7" twice stores it twice. The
    // whole array is then written again.
    for (const std::string& id : ids) {
        stored.append(Json::Value(id));
    }
    // The compact form with its final line feed, as the record has always been written.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    eng::Prefs* prefs = eng::Prefs::instance();
    prefs->setString(s_newsRecordKey, Json::writeString(builder, stored) + "\n");
    prefs->flush();
}
