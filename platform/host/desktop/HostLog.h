#pragma once

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "host/HostValue.h"

// The desktop host's log: one line per call made and per callback delivered, written through at once so
// that a run that dies still leaves its trail. Without a file nothing is written. Thread-safe.
class HostLog {
public:
    // False (and no log) when the file cannot be created.
    bool open(const std::string& path);
    bool isOpen() const;
    void write(const std::string& line);

    // Text in double quotes with \", \\, \n, \r and \t escaped.
    static std::string quote(const std::string& text);
    // The values separated by spaces: texts quoted, pixels and objects summarised.
    static std::string format(const std::vector<HostValue>& values);

private:
    mutable std::mutex _mutex;
    std::ofstream _out;
};
