#pragma once

#include <string>

#include "storage/SQLTableObserver.h"

// Collapses the three table notifications into one "data changed" call.
class DAOObserver : public SQLTableObserver {
public:
    void onSQLTableInsert(const std::string& table) override { onDAODataChanged(table); }
    void onSQLTableUpdate(const std::string& table) override { onDAODataChanged(table); }
    void onSQLTableDelete(const std::string& table) override { onDAODataChanged(table); }

    virtual void onDAODataChanged(const std::string& table) = 0;
};
