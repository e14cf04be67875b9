#pragma once

#include <string>

struct sqlite3;

// What happens to a database file that turns out not to be one, or to be damaged: it is moved aside
// as "<file>.bad" and made again with every table of the old one and each row that still reads, so
// that the app keeps working and, where the damage allows, keeps its users and the child's items
// (what cannot be read comes back with the next synchronisation).
class DatabaseRecovery {
public:
    // True when the connection's file cannot be used: not a database, or a structure check that fails.
    // Costs one integrity pass over the file (quick_check, without the index cross-checks).
    static bool isDamaged(sqlite3* connection);
    // A statement that failed this way means the file is damaged.
    static bool isDamageCode(int sqliteResult);

    // Moves `filename` aside and writes a new file in its place with what could be copied out. False
    // when the file could not be moved (nothing is lost: the old file stays where it was).
    static bool moveAsideAndSalvage(const std::string& filename);
    // Marks the file for recovery at its next opening (used when damage shows while it is open).
    static void markDamaged(const std::string& filename);
    static bool isMarkedDamaged(const std::string& filename);
    static std::string asidePath(const std::string& filename) { return filename + ".bad"; }
};
