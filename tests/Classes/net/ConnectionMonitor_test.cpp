/*
 * Checks that a connection is reported as available while no query is installed and that an
 * installed query decides the answer otherwise, leaving no query behind for later tests.
 */
#include "net/ConnectionMonitor.h"

#include <gtest/gtest.h>

using httphelper::ConnectionMonitor;

TEST(ConnectionMonitorTest, AnswersTrueWithoutAHostQueryAndTheHostsAnswerWithOne) {
    ConnectionMonitor::setQuery(nullptr);
    EXPECT_TRUE(ConnectionMonitor::isConnectionAvailable());
    ConnectionMonitor::setQuery([] { return false; });
    EXPECT_FALSE(ConnectionMonitor::isConnectionAvailable());
    ConnectionMonitor::setQuery([] { return true; });
    EXPECT_TRUE(ConnectionMonitor::isConnectionAvailable());
    ConnectionMonitor::setQuery(nullptr);
    EXPECT_TRUE(ConnectionMonitor::isConnectionAvailable());
}
