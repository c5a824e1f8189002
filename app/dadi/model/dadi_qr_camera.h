#pragma once

#include "core/camera_facing.h"
#include "core/single_instance.h"

#include <QObject>

/// Which camera the scan page's camera mode opens.
using DadiFacing = KCameraFacing;

/// What the floor's scan page remembers for the rest of the run: the camera mode's camera
/// (back at start) and whether pages open in 2D-reader mode (true at start). Changes are
/// written to the preferences ("dadi_qr_front", "dadi_qr_reader_mode") but never read back,
/// so every run starts with the 2D reader and the back camera. Owned by the composition root;
/// UI thread.
class DadiQrCamera final : public QObject, public KSingleInstance<DadiQrCamera> {
    Q_OBJECT
public:
    explicit DadiQrCamera(QObject *parent = nullptr);

    [[nodiscard]] DadiFacing facing() const { return m_facing; }
    [[nodiscard]] bool readerMode() const { return m_readerMode; }

    /// Sets the camera, then stores "dadi_qr_front" (a failing store is ignored).
    void remember(DadiFacing facing);
    /// Sets the mode, then stores "dadi_qr_reader_mode" (a failing store is ignored).
    void rememberMode(bool readerMode);

private:
    DadiFacing m_facing = DadiFacing::Back;
    bool m_readerMode = true;
};
