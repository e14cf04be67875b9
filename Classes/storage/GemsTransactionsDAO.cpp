#include "storage/GemsTransactionsDAO.h"

#include <algorithm>

GemsTransactionsDAO::GemsTransactionsDAO(SQLDatabase* database)
    : AbstractTableDAO<GemsTransactionsTable>(database) {}

int GemsTransactionsDAO::insertTransaction(const GemsTransactionDTO& transaction) {
    if (!table_) {
        return -1;
    }
    SQLValueSet values;
    if (transaction.id > 0) {
        values[table_->idField] = transaction.id;
    }
    values[table_->gemsField] = transaction.gems;
    return table_->insert(true, values) ? 1 : 0;
}

std::vector<GemsTransactionDTO> GemsTransactionsDAO::allTransactions() const {
    std::vector<GemsTransactionDTO> transactions;
    std::vector<SQLValueSet> rows;
    if (!table_ || !table_->select(true, rows)) {
        return transactions;
    }
    for (SQLValueSet& row : rows) {
        transactions.push_back(GemsTransactionDTO{static_cast<long>(row[table_->idField].getInt()),
                                                  static_cast<long>(row[table_->gemsField].getInt())});
    }
    std::sort(transactions.begin(), transactions.end(),
              [](const GemsTransactionDTO& a, const GemsTransactionDTO& b) { return a.id < b.id; });
    return transactions;
}

bool GemsTransactionsDAO::deleteTransaction(long id) {
    return table_ && table_->remove(SQLValue(table_->idField, &id));
}

bool GemsTransactionsDAO::deleteAllTransactions() {
    return table_ && table_->purge();
}
