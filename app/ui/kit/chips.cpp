/*
 * Each chip here is a look plus a widget: a style function turns colours and state into a
 * `KChipStyle`, and a factory puts it into a `KChipButton` or `KChipLabel`. Stat and meta chips
 * also keep their source data on the widget as a dynamic property. That property is what marks
 * them: the getters read it back, the finders filter on it, and a change of selection rebuilds the
 * style from it. Status, tone and count pills keep no such data.
 */
#include "ui/kit/chips.h"

#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QPainter>

// ---- stat chips

namespace {
constexpr char kStatProperty[] = "kStat";
} // namespace

KChipStyle kStatChipStyle(const std::optional<QColor> &color, bool selected, bool withIcon)
{
    // An uncoloured chip has the ink as both fill and line, so choosing it changes just the line
    // width, 1.0 to 1.6. A coloured one also takes its line from alpha 0.25 to the full colour.
    const QColor base = color ? *color : KTheme::kInk;
    const QColor fill = color ? KKitStyle::withAlpha(base, 0.1) : base;
    const QColor fg = color ? base : QColor(Qt::white);
    const QColor line = selected || !color ? base : KKitStyle::withAlpha(base, 0.25);
    KChipStyle style = kStatChipLook.withTone(KToneColors{fg, fill, line})
                           .withLineWidth(selected ? kStatChipChosenLine : 1.0);
    // `kStatChipLook` asks for a 12-pixel icon, so a chip without one has to take that back.
    if (!withIcon)
        style.iconSize = 0;
    return style;
}

KChipButton *kStatChip(KStat stat, QWidget *parent)
{
    auto *chip = new KChipButton(
        stat.label, kStatChipStyle(stat.color, stat.selected, !stat.icon.isNull()), parent);
    chip->setLeadText(stat.value);
    chip->setChipIcon(stat.icon);
    chip->setTappable(bool(stat.onTap));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The handler holds its own copy of the callback: `stat` is moved away below, and
    // `kSetStatSelected` later replaces the property without touching this connection.
    QObject::connect(chip, &QAbstractButton::clicked, chip, [onTap = stat.onTap] {
        if (onTap)
            onTap();
    });
    // Must stay the last use of `stat`, which is empty-handed after the move.
    chip->setProperty(kStatProperty, QVariant::fromValue(std::move(stat)));
    return chip;
}

KStat kStatOf(const QWidget *chip)
{
    return chip ? chip->property(kStatProperty).value<KStat>() : KStat();
}

void kSetStatSelected(KChipButton *chip, bool selected)
{
    KStat stat = kStatOf(chip);
    if (stat.selected == selected)
        return;
    // `kStatOf` returned a copy, so the changed stat is written back below; otherwise the next
    // call would compare against the old selection.
    stat.selected = selected;
    chip->setChipStyle(kStatChipStyle(stat.color, selected, !stat.icon.isNull()));
    chip->setProperty(kStatProperty, QVariant::fromValue(std::move(stat)));
}

QList<KChipButton *> kStatChipsIn(const QObject *root)
{
    QList<KChipButton *> chips;
    if (!root)
        return chips;
    // `findChildren` searches every depth but leaves out `root` itself, even when `root` is a stat
    // chip.
    for (KChipButton *chip : root->findChildren<KChipButton *>())
        if (chip->property(kStatProperty).isValid())
            chips.append(chip);
    return chips;
}

KStatChips::KStatChips(QList<KStat> stats, QWidget *parent)
    : QWidget(parent), m_flow(new KFlowLayout(this, 6, 6))
{
    setStats(std::move(stats));
}

// Makes new chips on every call, so a choice marked through `kSetStatSelected` is not carried
// over; the `selected` flags in `stats` decide.
void KStatChips::setStats(QList<KStat> stats)
{
    m_flow->clear();
    for (KStat &stat : stats)
        m_flow->addWidget(kStatChip(std::move(stat), this));
    updateGeometry();
}

int KStatChips::heightForWidth(int width) const
{
    return m_flow->heightForWidth(width);
}

// ---- meta chips

namespace {
constexpr char kMetaProperty[] = "kMetaChip";
} // namespace

KChipStyle kMetaChipStyle(const KMetaChipData &chip)
{
    const QColor fg = chip.color ? *chip.color : KTheme::kHint;
    const QColor bg = chip.color ? KKitStyle::withAlpha(*chip.color, 0.1) : KTheme::kNeutralFill;
    KChipStyle style = kMetaChipLook.withTone({fg, bg, Qt::transparent});
    // The opposite of the stat chip: `kMetaChipLook` sets no icon, so the room and gap are added
    // when there is one.
    if (!chip.icon.isNull())
        style = style.withIcon(kMetaChipIcon, kMetaChipIconGap).withExactIcon();
    return style;
}

namespace KMetaChipPaint {

// Measures with the same style that `paint` draws with; pass both the same data, or the text may
// not fit its rectangle.
QSize size(const KMetaChipData &chip, int maxWidth)
{
    return kMetaChipStyle(chip).sizeWithin(chip.label, maxWidth);
}

void paint(QPainter &p, const QRect &r, const KMetaChipData &chip)
{
    kPaintChip(p, r, kMetaChipStyle(chip), chip.label, chip.icon);
}

} // namespace KMetaChipPaint

KChipLabel *kMetaChip(KMetaChipData chip, QWidget *parent)
{
    auto *label = new KChipLabel(chip.label, kMetaChipStyle(chip), chip.icon, parent);
    label->setProperty(kMetaProperty, QVariant::fromValue(std::move(chip)));
    return label;
}

KMetaChipData kMetaChipOf(const QWidget *chip)
{
    return chip ? chip->property(kMetaProperty).value<KMetaChipData>() : KMetaChipData();
}

QList<KChipLabel *> kMetaChipsIn(const QObject *root)
{
    QList<KChipLabel *> chips;
    if (!root)
        return chips;
    for (KChipLabel *chip : root->findChildren<KChipLabel *>())
        if (chip->property(kMetaProperty).isValid())
            chips.append(chip);
    return chips;
}

// ---- status and tone chips

namespace {
const QColor kGrey = KTone::kSteelGrey;
} // namespace

KChipStyle kStatusPillStyle(const QColor &color)
{
    return kKitPill.withBorder().withInset().withTone(
        {color, KKitStyle::withAlpha(color, 0.12), KKitStyle::withAlpha(color, 0.35)});
}

KChipLabel *kStatusChip(const QString &label, const QString &cssColor, QWidget *parent)
{
    auto *chip =
        new KChipLabel(label, kStatusPillStyle(KKitStyle::fromCss(cssColor, kGrey)), {}, parent);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QColor kToneFill(const QString &bg, const QColor &fg)
{
    // Handled before the CSS reading because alpha comes first here: "#1A16A34A" is alpha 0x1A
    // (about 0.1) over red 0x16, green 0xA3, blue 0x4A. `fromRgba` keeps that alpha. Nine
    // characters that are not valid hex fall through to the CSS reading.
    if (bg.size() == 9 && bg.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint argb = bg.mid(1).toUInt(&ok, 16);
        if (ok)
            return QColor::fromRgba(argb);
    }
    return KKitStyle::fromCss(bg, KKitStyle::withAlpha(fg, 0.12));
}

KChipStyle kTonePillStyle(const QColor &fg, const QColor &fill)
{
    return kKitPill.withTone({fg, fill, Qt::transparent});
}

KChipLabel *kToneChip(const QString &label, const QString &fg, const QString &bg, QWidget *parent)
{
    // Resolved first because the fill may fall back to it: with both texts unreadable the pill is
    // grey on grey at alpha 0.12.
    const QColor ink = KKitStyle::fromCss(fg, kGrey);
    auto *chip = new KChipLabel(label, kTonePillStyle(ink, kToneFill(bg, ink)), {}, parent);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// ---- count badge

KChipLabel *kCountBadge(int count, QColor color, QWidget *parent)
{
    const QString text = kCountBadgeText(count);
    auto *badge =
        new KChipLabel(text, kCountPill.withTone({Qt::white, color, Qt::transparent}), {}, parent);
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `kCountPill` asks for at least 22 by 22 whatever the text, so an empty badge needs an
    // explicit zero size to take no room.
    if (text.isEmpty())
        badge->setFixedSize(0, 0);
    return badge;
}
