#include "dadi/model/dadi_qr_camera.h"

#include "core/prefs.h"

#include <exception>

namespace dadi_qr_camera {

void store(const QString &key, bool value)
{
    try {
        if (KPrefs::hasInstance())
            KPrefs::instance().setBool(key, value);
    } catch (const std::exception &) {
        // The value in memory stays; the store is only a record.
    }
}

} // namespace dadi_qr_camera

DadiQrCamera::DadiQrCamera(QObject *parent) : QObject(parent) {}

void DadiQrCamera::remember(DadiFacing facing)
{
    m_facing = facing;
    dadi_qr_camera::store(QStringLiteral("dadi_qr_front"), facing == DadiFacing::Front);
}

void DadiQrCamera::rememberMode(bool readerMode)
{
    m_readerMode = readerMode;
    dadi_qr_camera::store(QStringLiteral("dadi_qr_reader_mode"), readerMode);
}
