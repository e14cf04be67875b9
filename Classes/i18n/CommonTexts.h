#pragma once

#include <string>

// Texts several screens share, already localized.
class CommonTexts {
public:
    static std::string noSessionAccessMessage();
    static std::string startSession();
    static std::string continue_();
    static std::string exit();
    static std::string back();
    static std::string genericError();
};
