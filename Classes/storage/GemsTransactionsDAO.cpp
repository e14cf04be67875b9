/*
 * Stores pending gem changes as rows and reads them back through the base class's table object.
 * Every operation checks table_ first, and a read yields either the complete list or an empty one.
 */
#include "storage/GemsTransactionsDAO.h"

#include <algorithm>

#include "storage/SQLCursor.h"

GemsTransactionsDAO::GemsTransactionsDAO(SQLDatabase* database)
    : AbstractTableDAO<GemsTransactionsTable>(database) {}

int GemsTransactionsDAO::insertTransaction(const GemsTransactionDTO& transaction) {
    if (!table_) {
        return -1;
    }
    SQLValueSet values;
    // The default id of -1 is left out of the value set; only a positive id is written as given.
    if (transaction.id > 0) {
        values[table_->idField] = transaction.id;
    }
    values[table_->gemsField] = transaction.gems;
    return table_->insert(true, values) ? 1 : 0;
}

std::vector<GemsTransactionDTO> GemsTransactionsDAO::allTransactions() const {
    std::vector<GemsTransactionDTO> transactions;
    if (!table_) {
        return transactions;
    }
    // Each row becomes a transaction at once, so the rows are read in place.
    SQLCursor cursor(*table_, true, {}, SQLValueSet());
    int idColumn = cursor.column(table_->idField);
    int gemsColumn = cursor.column(table_->gemsField);
    while (cursor.next()) {
        transactions.push_back(GemsTransactionDTO{static_cast<long>(cursor.getInt(idColumn)),
                                                  static_cast<long>(cursor.getInt(gemsColumn))});
    }
    // next() returns false both at the end and on an error, and only isDone() tells them apart.
    // After an error the partial list is dropped, so that some of the changes are not taken for
    // all of them.
    if (!cursor.isDone()) {
        transactions.clear();
        return transactions;
    }
    // The select asks for no order, so the ascending ids are established here.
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
