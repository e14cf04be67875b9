"""Loopback stand-in of the online service, used by the desktop runner and the tests."""
