#include "screens/logistics/daskel_private_asset.h"

bool DaskelPrivateAssetScreen::validSelection(const QString &kind, qint64 id)
{
    const bool knownKind = kind == u"staff" || kind == u"receipt" || kind == u"license-front" ||
                           kind == u"license-back";
    return knownKind && id > 0 && id < 10'000'000'000;
}
