#pragma once

/// The visitor doorbell of the signed-in shell. Until the doorbell exists it only tracks
/// whether a shell is running it. Process-wide; UI thread.
class KDoorbell final {
public:
    KDoorbell() = delete;

    static void start();
    static void stop();
    [[nodiscard]] static bool running();
};
