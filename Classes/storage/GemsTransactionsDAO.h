#pragma once

#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/GemsTransactionDTO.h"
#include "storage/GemsTransactionsTable.h"

// Gem changes the service has not been told about yet.
class GemsTransactionsDAO : public AbstractTableDAO<GemsTransactionsTable> {
public:
    explicit GemsTransactionsDAO(SQLDatabase* database);

    // 1 on success, 0 on failure, -1 without a table.
    int insertTransaction(const GemsTransactionDTO& transaction);
    // Ascending id; empty without a table.
    std::vector<GemsTransactionDTO> allTransactions() const;
    bool deleteTransaction(long id);
    bool deleteAllTransactions();
};
