#include "screens/logistics/daskel_private_asset.h"

bool DaskelPrivateAssetScreen::validSelection(const QString &kind, qint64 id)
{
    const bool knownKind = kind == u"staff" || kind == u"receipt" || kind == u"license-front" ||
                           kind == u"license-back";
    return knownKind && id > 0 && id < 10'000'000'000;
}

QString DaskelPrivateAssetScreen::formatOf(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return {};
    if (bytes.startsWith("%PDF-"))
        return QStringLiteral("pdf");
    if (bytes.startsWith("\xFF\xD8\xFF") ||
        bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n", 8)) ||
        (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP"))
        return QStringLiteral("image");
    return {};
}
