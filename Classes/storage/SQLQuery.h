/*
 * Holds SQL text that can only be appended to, and returns itself so that appends can be chained.
 */
#pragma once

#include <string>

// A piece of SQL text.
class SQLQuery {
public:
    SQLQuery() = default;
    explicit SQLQuery(const std::string& text) : text_(text) {}

    SQLQuery& operator+=(const std::string& text) {
        text_ += text;
        return *this;
    }
    const std::string& asString() const { return text_; }

private:
    std::string text_;
};
