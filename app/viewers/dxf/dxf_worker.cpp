#include "viewers/dxf/dxf_worker.h"

#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

KDxfLoaded dxfLoad(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    KDxfLoaded loaded;
    loaded.drawing = std::make_shared<const DxfDrawing>(DxfDrawing::parse(text));
    if (!loaded.drawing->isEmpty()) {
        loaded.dims = computeDxfDims(*loaded.drawing);
        loaded.outline = dxfOutlineBounds(*loaded.drawing);
    }
    return loaded;
}

QFuture<KDxfLoaded> dxfLoadAsync(QByteArray bytes)
{
    return QtConcurrent::run([bytes = std::move(bytes)] { return dxfLoad(bytes); });
}
