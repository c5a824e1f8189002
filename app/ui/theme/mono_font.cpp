/*
 * Chooses a fixed-pitch font once, on first use, and hands out copies at a requested size. The
 * families are tried in list order and the first that isFixed confirms is taken; otherwise the
 * system's fixed font is used without that check.
 */
#include "ui/theme/mono_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace kmonofont {

// The system's fixed font depends on what the machine has: with some font sets installed it
// resolves to a proportional face. These families are fixed-pitch wherever they exist.
const QStringList &families()
{
    static const QStringList list = {QStringLiteral("DejaVu Sans Mono"),
                                     QStringLiteral("Noto Sans Mono"),
                                     QStringLiteral("Liberation Mono"),
                                     QStringLiteral("Cascadia Mono"),
                                     QStringLiteral("Menlo"),
                                     QStringLiteral("Consolas"),
                                     QStringLiteral("Courier New"),
                                     QStringLiteral("Nimbus Mono PS"),
                                     QStringLiteral("Noto Sans Mono CJK JP")};
    return list;
}

bool isFixed(const QFont &font)
{
    const QFontInfo info(font);
    // QFontInfo describes the font actually matched, so a missing family that was substituted
    // fails the name comparison even when the substitute is fixed-pitch.
    return info.fixedPitch() && info.family().compare(font.family(), Qt::CaseInsensitive) == 0;
}

QFont base()
{
    static const QFont chosen = [] {
        for (const QString &family : families()) {
            QFont font(family);
            font.setStyleHint(QFont::Monospace, QFont::PreferMatch);
            font.setFixedPitch(true);
            if (isFixed(font))
                return font;
        }
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace, QFont::PreferMatch);
        font.setFixedPitch(true);
        return font;
    }();
    return chosen;
}

} // namespace kmonofont

QFont KMonoFont::ofPixelSize(int pixelSize)
{
    // This is a copy, so setting the size leaves the shared choice unchanged.
    QFont font = kmonofont::base();
    font.setPixelSize(pixelSize);
    return font;
}

QFont KMonoFont::ofPointSize(qreal pointSize)
{
    QFont font = kmonofont::base();
    font.setPointSizeF(pointSize);
    return font;
}
