#include "kits/tv_frame/tv_frame.h"

#include "ui/theme/fa_icons.h"
#include "ui/theme/font_asset.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cstring>

namespace {

constexpr Fa::Row kFaRows[] = {
#include "kits/tv_frame/fa_names.inc"
};

/// Compares a table name with a Latin-1 search text without allocating.
int compareName(const char *name, QLatin1StringView wanted)
{
    const size_t length = std::strlen(name);
    const size_t common = std::min(length, size_t(wanted.size()));
    const int order = std::memcmp(name, wanted.data(), common);
    if (order != 0)
        return order;
    return length < size_t(wanted.size()) ? -1 : (length > size_t(wanted.size()) ? 1 : 0);
}

} // namespace

const Fa::Row *Fa::begin()
{
    return std::begin(kFaRows);
}

const Fa::Row *Fa::end()
{
    return std::end(kFaRows);
}

std::optional<VaduIcon> Fa::icon(QStringView name)
{
    // Table names are ASCII: a name with other characters cannot match.
    if (name.isEmpty() || name.size() > 64)
        return std::nullopt;
    char buffer[64];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c > 0x7F)
            return std::nullopt;
        buffer[i] = char(c);
    }
    const QLatin1StringView wanted(buffer, name.size());
    const Row *row =
        std::lower_bound(begin(), end(), wanted, [](const Row &r, QLatin1StringView w) {
            return compareName(r.name, w) < 0;
        });
    if (row == end() || compareName(row->name, wanted) != 0)
        return std::nullopt;
    return VaduIcon{row->codepoint};
}

std::optional<VaduIcon> Fa::byName(QStringView classes)
{
    for (const QStringView name : KFaIcons::classNames(classes)) {
        if (name == u"solid" || name == u"regular" || name == u"fw")
            continue;
        if (const std::optional<VaduIcon> found = icon(name))
            return found;
    }
    return std::nullopt;
}

void VaduIcon::paint(QPainter &painter, const QRectF &box, qreal side, const QColor &color) const
{
    KFontAsset::paintGlyph(painter, QStringLiteral(":/icon-fonts/fa-solid-6.0.0.ttf"), codepoint,
                           box, side, color);
}
