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
    const QString font = QStringLiteral(":/icon-fonts/fa-solid-6.0.0.ttf");
    const auto draw = [&](QPainter &onto) {
        KFontAsset::paintGlyph(onto, font, codepoint, box, side, color);
    };
    // A board shows a few icons many times: each look is filled from its outline once, at the
    // painter's place within the device pixel, and copied from then on; a fill over a clear
    // picture composed over the board gives the pixels the fill gives there. Only unscaled (a
    // frame from 1280 wide): a scaled outline lands a sixty-fourth of a pixel apart now and then
    // once moved into the picture. The picture holds the icon's square with room around it for
    // outlines past their design box.
    if (painter.worldTransform().type() > QTransform::TxTranslate) {
        draw(painter);
        return;
    }
    const QRectF square(box.center() - QPointF(side, side) / 2, QSizeF(side, side));
    const QRectF held = square.adjusted(-side / 4, -side / 4, side / 4, side / 4) | box;
    V2PaintKey look;
    look.add(QStringLiteral("vadu-icon"));
    look.add(codepoint);
    look.add(side);
    look.add(color);
    for (const qreal value : {box.x(), box.y(), box.width(), box.height()})
        look.add(value);
    if (!vaduPaintKept(painter, held, std::move(look), draw))
        draw(painter);
}
