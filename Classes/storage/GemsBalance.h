#pragma once

#include <vector>

#include "storage/GemsTransactionDTO.h"

class GemsTransactionsDAO;

// The gem arithmetic shared by the inventory and the synchroniser.
class GemsBalance {
public:
    // The balance last confirmed by the service plus every pending change, truncated to a whole
    // number and never below 0.
    static long availableGems(double confirmedGems, const std::vector<GemsTransactionDTO>& pending);
    // Records one pending change of `gems` (negative when spent); a change of 0 records nothing.
    static bool recordChange(GemsTransactionsDAO& transactions, long gems);
};
