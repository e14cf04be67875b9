/*
 * Prepares a plain GET for the catalogue, failing when its URL cannot be built.
 */
#include "service/CatalogRequest.h"

bool CatalogRequest::init() {
    std::string url;
    if (!apiURL("/catalogs/app", url)) {
        return false;
    }
    std::vector<std::string> headers;
    appendHeaderJsonContent(headers);
    return Request::init(url, headers, kDefaultTimeout, kMethodGet);
}
