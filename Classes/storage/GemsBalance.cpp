/*
 * Adds pending gem changes to a confirmed balance, and queues each new change through the DAO as a
 * row of its own.
 */
#include "storage/GemsBalance.h"

#include <cmath>
#include <limits>

#include "storage/GemsTransactionsDAO.h"

long GemsBalance::availableGems(double confirmedGems, const std::vector<GemsTransactionDTO>& pending) {
    double total = confirmedGems;
    for (const GemsTransactionDTO& transaction : pending) {
        total += static_cast<double>(transaction.gems);
    }
    // Written as a negation so that NaN also gives 0. For example, 12.9 with a pending -3 passes
    // and ends as 9.
    if (!(total > 0.0)) {
        return 0;
    }
    // With a 64-bit long the maximum rounds up to 2^63 as a double, so equality must be caught
    // too: casting that value would overflow.
    if (total >= static_cast<double>(std::numeric_limits<long>::max())) {
        return std::numeric_limits<long>::max();
    }
    return static_cast<long>(std::trunc(total));
}

bool GemsBalance::recordChange(GemsTransactionsDAO& transactions, long gems) {
    if (gems == 0) {
        return true;
    }
    GemsTransactionDTO transaction;
    transaction.gems = gems;
    return transactions.insertTransaction(transaction) == 1;
}
