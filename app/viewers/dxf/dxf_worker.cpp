#include "viewers/dxf/dxf_worker.h"

#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

KDxfLoaded dxfLoad(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return {std::make_shared<const DxfDrawing>(DxfDrawing::parse(text))};
}

QFuture<KDxfLoaded> dxfLoadAsync(QByteArray bytes)
{
    return QtConcurrent::run([bytes = std::move(bytes)] { return dxfLoad(bytes); });
}
