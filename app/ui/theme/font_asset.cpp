#include "ui/theme/font_asset.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>

namespace {

QByteArray readResource(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

const QRawFont &KFontAsset::raw(const QString &resource)
{
    // Kept for the whole run: font engines must not outlive the application object, so the
    // fonts are never destroyed at exit.
    static auto *const fonts = new QHash<QString, QRawFont *>;
    QRawFont *&font = (*fonts)[resource];
    if (!font) {
        font = new QRawFont;
        const QByteArray bytes = readResource(resource);
        if (!bytes.isEmpty())
            font->loadFromData(bytes, kOutlineSize, QFont::PreferNoHinting);
    }
    return *font;
}

QString KFontAsset::family(const QString &resource)
{
    static QHash<QString, QString> families;
    const auto it = families.constFind(resource);
    if (it != families.constEnd())
        return *it;
    QString name;
    const int id = QFontDatabase::addApplicationFontFromData(readResource(resource));
    if (id >= 0)
        name = QFontDatabase::applicationFontFamilies(id).value(0);
    families.insert(resource, name);
    return name;
}
