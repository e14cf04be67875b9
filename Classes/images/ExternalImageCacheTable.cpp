/*
 * Declares a text, a blob and an integer column, then copies the three field objects into fields_,
 * the list that fields() hands to the base class.
 */
#include "images/ExternalImageCacheTable.h"

#include "storage/Constants.h"

ExternalImageCacheTable::ExternalImageCacheTable(SQLDatabase* database)
    : SQLTable(database, Constants::kImageCacheTableName),
      imageUrlField("imageUrl", kSQLFieldTypeText, true, false),
      imageDataField("imageData", kSQLFieldTypeBlob, false, false),
      cacheDateField("cacheDate", kSQLFieldTypeInteger, false, false) {
    fields_ = {imageUrlField, imageDataField, cacheDateField};
}
