#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/FriendMessagesDAO.h"

// One stored list of phrase codes, as a message row keeps it.
void feedMessageCodes(const uint8_t* data, size_t size) {
    FriendMessagesDAO::codesFromJson(std::string(reinterpret_cast<const char*>(data), size));
}
