#pragma once

#include <memory>
#include <string>

// Holding a lease means a run for that user is in progress somewhere in the process: at most one
// lease per user exists, whichever synchroniser object (the session's or a logout copy) holds it.
// The lease is shared by the drawing-thread side of a run and its file worker, and ends when the
// last of them lets go. Thread-safe.
class SyncRunLease {
public:
    // Null while another lease for the user is held.
    static std::shared_ptr<SyncRunLease> acquire(const std::string& username);
    static bool isHeld(const std::string& username);

    ~SyncRunLease();
    SyncRunLease(const SyncRunLease&) = delete;
    SyncRunLease& operator=(const SyncRunLease&) = delete;

    const std::string& username() const { return username_; }

private:
    explicit SyncRunLease(const std::string& username) : username_(username) {}
    std::string username_;
};
