#pragma once

#include <ostream>

class SQLTable;

// Debug listing of a table. Secrets are masked and blobs shown by their length.
class TablePrinter {
public:
    static void print(SQLTable& table, std::ostream& out);
};
