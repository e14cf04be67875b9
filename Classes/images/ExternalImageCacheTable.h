#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The downloaded pictures, keyed by their address, in the image-cache database. A cache: a schema change
// drops it.
class ExternalImageCacheTable : public SQLTable {
public:
    explicit ExternalImageCacheTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }

    const SQLField imageUrlField;
    const SQLField imageDataField;
    const SQLField cacheDateField;

private:
    std::vector<SQLField> fields_;
};
