#pragma once

#include <string>
#include <vector>

// The credits of misc/credits.json:
//   {"credits": [{"title": "...", "people": [{"name": "...", "role": "..."}, ...]}, ...]}
// Sections and people keep the file's order. Pure and never throws.
class CreditsReader {
public:
    static constexpr const char* kCreditsFile = "misc/credits.json";
    // Larger files are not credits.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    struct Person {
        std::string name;
        std::string role;
    };
    struct Section {
        std::string title;
        std::vector<Person> people;
    };

    // A person that is not an object is skipped, a section that is not an object too; a section without
    // a "people" array has no people; a missing text reads as empty. Broken JSON gives no sections.
    static std::vector<Section> parse(const std::string& text);
    // The packaged file, through the engine's file utilities; no sections when it is missing.
    static std::vector<Section> readPackaged();
};
