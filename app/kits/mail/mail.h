#pragma once

// The face of the mail kit.

#include <QCoro/QCoroTask>

#include <chrono>

/// Entry points of the mail kit that the application calls. Static; UI thread.
class VelmailKit final {
public:
    VelmailKit() = delete;

    /// Wipes the kit's embedded sign-in: deletes its stored token and owner from the secure
    /// store (each failure ignored). Waits at most `signOutLimit()` and never fails.
    static QCoro::Task<void> signOut();

    [[nodiscard]] static std::chrono::milliseconds signOutLimit();
    /// Tests shorten the limit.
    static void setSignOutLimit(std::chrono::milliseconds limit);
};
