#pragma once

#include <string>
#include <vector>

// The ids of the announcements already shown, kept in the user defaults as a compact JSON array of
// strings. Drawing thread only (the user defaults store is the engine's).
class NewsRecord {
public:
    static constexpr const char* s_newsRecordKey = "NewsRecord::ReadNewsRecord";

    // Each non-empty string of the stored array, in order; none when the value is missing or not an array.
    static std::vector<std::string> allNewsIds();
    // Appends the ids to the stored array (a stored value that is not an array starts over) and flushes;
    // nothing for an empty list.
    static void saveNewsIds(const std::vector<std::string>& ids);
};
