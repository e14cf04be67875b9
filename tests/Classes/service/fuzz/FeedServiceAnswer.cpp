#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "service/FriendListDTO.h"
#include "service/LoginDTO.h"
#include "service/ResponseParser.h"
#include "storage/CatalogItemDTO.h"
#include "storage/FriendMessageDTO.h"
#include "storage/MessageWhitelistDTO.h"

// One answer body of the service, read as every record the app asks the service for, and its bytes
// read as a header block and as a service time too: whatever comes, each reader fails or succeeds.
void feedServiceAnswer(const uint8_t* data, size_t size) {
    const std::vector<char> body(reinterpret_cast<const char*>(data),
                                 reinterpret_cast<const char*>(data) + size);
    LoginDTO login;
    ResponseParser::parse(body, login);
    ProfileDTO profile;
    ResponseParser::parse(body, profile);
    FriendListDTO friends;
    ResponseParser::parse(body, friends);
    std::vector<FriendMessageDTO> messages;
    ResponseParser::parse(body, messages);
    MessageWhitelistDTO whitelist;
    ResponseParser::parse(body, whitelist);
    std::vector<CatalogItemDTO> items;
    ResponseParser::parse(body, items);
    MonetizationDTO money;
    ResponseParser::parse(body, money);
    std::map<std::string, std::string> headers;
    ResponseParser::parseResponseHeaders(body, headers);
    long seconds = 0;
    ResponseParser::parseTime(std::string(body.begin(), body.end()), seconds);
}
