#pragma once

// A gem change not yet reported to the service: positive when earned, negative when spent.
// id is the local row id, -1 until the row is written.
struct GemsTransactionDTO {
    long id = -1;
    long gems = 0;
};
