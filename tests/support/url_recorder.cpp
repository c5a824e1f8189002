/*
 * Registers the recorder's `handle` slot by name for each scheme, and gives the schemes back when
 * it is destroyed.
 */
#include "url_recorder.h"

#include <QDesktopServices>

KUrlRecorder::KUrlRecorder(const QStringList &schemes, QObject *parent)
    : QObject(parent), m_schemes(schemes)
{
    for (const QString &scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "handle");
}

KUrlRecorder::~KUrlRecorder()
{
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::unsetUrlHandler(scheme);
}
