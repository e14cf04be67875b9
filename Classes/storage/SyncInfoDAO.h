#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/SQLValueSet.h"
#include "storage/SyncInfoTable.h"
#include "storage/SyncItem.h"

// Bookkeeping of the synchroniser: one row per item with the date last agreed with the cloud folder.
class SyncInfoDAO : public AbstractTableDAO<SyncInfoTable> {
public:
    // Sync dates below this were never given by the service: the item was never synchronised.
    static constexpr long kFirstServiceDate = 1000000000L;

    explicit SyncInfoDAO(SQLDatabase* database);

    bool insertSyncItem(const SyncItem& item);
    // The row of the sync name, empty when missing.
    SQLValueSet setForItem(const std::string& syncName) const;
    bool deleteSyncItem(const SyncItem& item);
    bool updateSyncDate(const SyncItem& item, long date);
    bool doesItemNeedDelete(const SyncItem& item) const;
    // Makes the local date differ from the agreed one. An item never synchronised keeps its date,
    // so that it is still taken for new rather than for deleted elsewhere.
    bool markItemNeedsSync(const std::string& localId, SyncItem::Type type);
    bool markItemNeedsDelete(const std::string& localId, SyncItem::Type type);
    std::vector<SyncItem> allItems() const;
};
