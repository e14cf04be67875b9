#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sync/CloudFolder.h"

// One answer of the cloud folder, read both as a listing and as the answer to an upload.
void feedCloudAnswer(const uint8_t* data, size_t size) {
    const std::vector<char> body(reinterpret_cast<const char*>(data),
                                 reinterpret_cast<const char*>(data) + size);
    std::vector<CloudFolder::FileInfo> files;
    std::vector<std::string> unreadable;
    CloudFolder::parseListing(body, files, &unreadable);
    CloudFolder::FileInfo stored;
    CloudFolder::parseStoredFile(body, stored);
}
