/*
 * Copies the bytes unchanged into a string, embedded zeros included.
 */
#include "net/Response.h"

namespace httphelper {

std::string charVectorToString(const std::vector<char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace httphelper
