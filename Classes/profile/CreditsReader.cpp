/*
 * Turns the packaged credits JSON into plain sections and people, returned by value. A failed
 * outer check gives up with an empty list, while the loops drop only the malformed entry and carry
 * on with the next one.
 */
#include "profile/CreditsReader.h"

#include <json/value.h>

#include "engine/Files.h"
#include "service/JsonAccess.h"

std::vector<CreditsReader::Section> CreditsReader::parse(const std::string& text) {
    std::vector<Section> sections;
    Json::Value root;
    // The size is tested first, so an oversized text is never handed to the parser.
    if (text.size() > kMaxFileBytes || !JsonAccess::parse(text, root, false)) {
        return sections;
    }
    const Json::Value* credits = JsonAccess::member(root, "credits");
    if (credits == nullptr || !credits->isArray()) {
        return sections;
    }
    // For example, a list holding 5 and then {"title": "A"} gives one section, A, with no people.
    for (const Json::Value& entry : *credits) {
        if (!entry.isObject()) {
            continue;
        }
        Section section;
        JsonAccess::getString(entry, "title", section.title);
        const Json::Value* people = JsonAccess::member(entry, "people");
        if (people != nullptr && people->isArray()) {
            for (const Json::Value& who : *people) {
                if (!who.isObject()) {
                    continue;
                }
                Person person;
                JsonAccess::getString(who, "name", person.name);
                JsonAccess::getString(who, "role", person.role);
                section.people.push_back(person);
            }
        }
        sections.push_back(section);
    }
    return sections;
}

std::vector<CreditsReader::Section> CreditsReader::readPackaged() {
    return parse(eng::Files::instance()->readText(kCreditsFile));
}
