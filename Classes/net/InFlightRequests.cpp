/*
 * Keeps one process-wide atomic count; each call of started must be matched by exactly one of
 * finished.
 */
#include "net/InFlightRequests.h"

namespace httphelper {

std::atomic<long>& InFlightRequests::counter() {
    static std::atomic<long> value{0};
    return value;
}

void InFlightRequests::started() {
    counter().fetch_add(1);
}

void InFlightRequests::finished() {
    counter().fetch_sub(1);
}

long InFlightRequests::count() {
    return counter().load();
}

}  // namespace httphelper
