#pragma once

#include <cstdint>
#include <string>

// One announcement of the news list: its id and the names of its standard and high-resolution pictures.
struct NewsItem {
    std::string newsId;
    std::string sd;
    std::string hd;

    // The id read as an unsigned whole number (0 when it is not one).
    std::uint64_t number() const;
    // Greater ids first: sorting puts the newest announcement at the front.
    bool operator<(const NewsItem& other) const { return number() > other.number(); }
};
