/*
 * Turns Font Awesome class texts into code points and draws them as solid glyphs. Class text is
 * cut into names, each name is looked up in a table parsed at first use, and the code point found
 * goes to KFontAsset for painting. The widget resolves its code point once, at construction, so
 * later colour and size changes only affect how that glyph is drawn.
 */
#include "ui/theme/fa_icons.h"

#include "ui/theme/font_asset.h"

#include <QFile>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace fa_icons {

/// Lines "name hex styles" of the bundled table.
QHash<QString, KFaIcons::Entry> readTable()
{
    QHash<QString, KFaIcons::Entry> table;
    QFile file(QStringLiteral(":/icon-fonts/fa.icons"));
    // A failed read gives an empty table, and every lookup then misses.
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QList<QByteArray> lines = file.readAll().split('\n');
    table.reserve(lines.size());
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // A line without a styles field still gets an entry, with empty styles, so solid() passes
        // it over. A repeated name keeps its last line.
        if (fields.size() >= 2)
            table.insert(QString::fromLatin1(fields[0]),
                         KFaIcons::Entry{char32_t(fields[1].toUInt(nullptr, 16)), fields.value(2)});
    }
    return table;
}

const QHash<QString, KFaIcons::Entry> &table()
{
    static const QHash<QString, KFaIcons::Entry> kTable = readTable();
    return kTable;
}

} // namespace fa_icons

const KFaIcons::Entry *KFaIcons::entry(const QString &name)
{
    const auto it = fa_icons::table().constFind(name);
    // Points into the static table, which is not changed after it is built, so callers may keep
    // the pointer but must not delete it.
    return it == fa_icons::table().constEnd() ? nullptr : &*it;
}

QList<QStringView> KFaIcons::classNames(QStringView classes)
{
    QList<QStringView> names;
    qsizetype i = 0;
    const qsizetype n = classes.size();
    while (i < n) {
        while (i < n && classes[i].isSpace())
            ++i;
        qsizetype j = i;
        while (j < n && !classes[j].isSpace())
            ++j;
        // Trailing blanks leave an empty piece here, which the prefix test drops.
        const QStringView piece = classes.mid(i, j - i);
        i = j;
        if (piece.startsWith(u"fa-"))
            names.append(piece.mid(3));
    }
    return names;
}

// A bare "bell" yields nothing, since classNames() keeps only pieces with the prefix.
std::optional<char32_t> KFaIcons::solid(QStringView classes)
{
    for (const QStringView name : classNames(classes)) {
        const Entry *found = entry(name.toString());
        // A name without the solid style is skipped and the next one tried, because the code point
        // is drawn from the solid font.
        if (found && found->styles.contains('s'))
            return found->codepoint;
    }
    return std::nullopt;
}

QStringList KFaIcons::solidNames()
{
    QStringList names;
    for (auto it = fa_icons::table().cbegin(); it != fa_icons::table().cend(); ++it) {
        if (it->styles.contains('s'))
            names.append(it.key());
    }
    // The hash iterates in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

const QString &KFaIcons::solidFont()
{
    static const QString resource = QStringLiteral(":/icon-fonts/fa-solid.ttf");
    return resource;
}

void KFaIcons::paintSolid(QPainter &painter, QStringView classes, const QRectF &box, qreal size,
                          const QColor &color)
{
    KFontAsset::paintGlyph(painter, solidFont(), solid(classes).value_or(kCircle), box, size,
                           color);
}

// ---- KFaIcon

KFaIcon::KFaIcon(QString name, int size, QColor color, QWidget *parent)
    : QWidget(parent), m_name(std::move(name)), m_size(size), m_color(color),
      m_codepoint(KFaIcons::solid(m_name).value_or(KFaIcons::kCircle))
{
    // The view key the floor pages gave their icons first.
    setObjectName(QStringLiteral("dadi_fa_icon"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so the square is never smaller than asked: size 18 gives 22.5, so 23.
    const int side = int(std::ceil(size * 1.25));
    setFixedSize(side, side);
}

void KFaIcon::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void KFaIcon::setIconSize(int size)
{
    m_size = size;
    const int side = int(std::ceil(size * 1.25));
    setFixedSize(side, side);
    update();
}

QSize KFaIcon::sizeHint() const
{
    const int side = int(std::ceil(m_size * 1.25));
    return {side, side};
}

void KFaIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    KFontAsset::paintGlyph(p, KFaIcons::solidFont(), m_codepoint, QRectF(rect()), m_size, m_color);
}
