#include "ui/kit/chips.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QTextLayout>

namespace {

QFont chipFont(QFont::Weight w)
{
    return KKitStyle::font(12, w);
}

} // namespace

// ---- stat chips

namespace {
constexpr int kStatHeight = 28;
constexpr int kStatPad = 10;
constexpr int kStatIcon = 12;
} // namespace

KStatChip::KStatChip(KStat stat, QWidget *parent) : KTappable(parent), m_stat(std::move(stat))
{
    setTappable(bool(m_stat.onTap));
    setAccessibleName(m_stat.value + QLatin1Char(' ') + m_stat.label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_stat.onTap)
            m_stat.onTap();
    });
    KKitStyle::followTextScale(this);
}

void KStatChip::setSelected(bool selected)
{
    if (m_stat.selected == selected)
        return;
    m_stat.selected = selected;
    update();
}

QSize KStatChip::sizeHint() const
{
    const int value = QFontMetrics(chipFont(QFont::ExtraBold)).horizontalAdvance(m_stat.value);
    const int label = QFontMetrics(chipFont(QFont::DemiBold)).horizontalAdvance(m_stat.label);
    const int icon = m_stat.icon.isNull() ? 0 : kStatIcon + 5;
    return {2 * kStatPad + icon + value + 4 + label, kStatHeight};
}

QPainterPath KStatChip::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    return path;
}

void KStatChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool colored = m_stat.color.has_value();
    const QColor base = colored ? *m_stat.color : KTheme::kInk;
    const QColor fill = colored ? KKitStyle::withAlpha(base, 0.1) : base;
    const QColor fg = colored ? base : QColor(Qt::white);
    const qreal borderWidth = m_stat.selected ? 1.6 : 1.0;
    const QColor border = m_stat.selected || !colored ? base : KKitStyle::withAlpha(base, 0.25);
    const qreal inset = borderWidth / 2;
    const QRectF body = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(border, borderWidth));
    p.setBrush(fill);
    p.drawRoundedRect(body, body.height() / 2, body.height() / 2);

    int x = kStatPad;
    if (!m_stat.icon.isNull()) {
        KKitStyle::paintIcon(p, QRectF(x, (height() - kStatIcon) / 2.0, kStatIcon, kStatIcon),
                             m_stat.icon, fg);
        x += kStatIcon + 5;
    }
    p.setPen(fg);
    const QFont valueFont = chipFont(QFont::ExtraBold);
    p.setFont(valueFont);
    const int valueWidth = QFontMetrics(valueFont).horizontalAdvance(m_stat.value);
    p.drawText(QRect(x, 0, valueWidth, height()), Qt::AlignVCenter, m_stat.value);
    x += valueWidth + 4;
    p.setFont(chipFont(QFont::DemiBold));
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter, m_stat.label);
    paintFeedback(p);
}

KStatChips::KStatChips(QList<KStat> stats, QWidget *parent)
    : QWidget(parent), m_flow(new KFlowLayout(this, 6, 6))
{
    setStats(std::move(stats));
}

void KStatChips::setStats(QList<KStat> stats)
{
    m_flow->clear();
    for (KStat &stat : stats)
        m_flow->addWidget(new KStatChip(std::move(stat), this));
    updateGeometry();
}

int KStatChips::heightForWidth(int width) const
{
    return m_flow->heightForWidth(width);
}

// ---- meta chips

namespace {
constexpr int kMetaPadH = 7;
constexpr int kMetaPadV = 3;
constexpr int kMetaIcon = 11;
constexpr qreal kMetaRadius = 6;

QFont metaFont()
{
    return KKitStyle::font(11, QFont::DemiBold);
}

// Lays the label out in at most two lines, the second cut with an ellipsis.
QStringList metaLines(const QString &label, int width)
{
    if (KKitStyle::advance(metaFont(), label) <= width)
        return {label};
    const QFontMetrics fm(metaFont());
    QTextLayout layout(label, metaFont());
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    const int cut = first.textLength();
    if (cut >= label.size())
        return {label};
    return {label.left(cut).trimmed(),
            fm.elidedText(label.mid(cut).trimmed(), Qt::ElideRight, width)};
}

} // namespace

namespace KMetaChipPaint {

QSize size(const KMetaChipData &chip, int maxWidth)
{
    const QFontMetrics fm(metaFont());
    const int iconPart = chip.icon.isNull() ? 0 : kMetaIcon + 4;
    const int textRoom = qMax(1, maxWidth - 2 * kMetaPadH - iconPart);
    const QStringList lines = metaLines(chip.label, textRoom);
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = qMax(textWidth, KKitStyle::advance(metaFont(), line));
    return {qMin(maxWidth, 2 * kMetaPadH + iconPart + textWidth),
            2 * kMetaPadV + int(lines.size()) * fm.height()};
}

void paint(QPainter &p, const QRect &r, const KMetaChipData &chip)
{
    const QColor fg = chip.color ? *chip.color : KTheme::kHint;
    const QColor bg = chip.color ? KKitStyle::withAlpha(*chip.color, 0.1) : KTheme::kNeutralFill;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(r), kMetaRadius, kMetaRadius);
    const QFontMetrics fm(metaFont());
    int x = r.x() + kMetaPadH;
    if (!chip.icon.isNull()) {
        KKitStyle::paintIcon(
            p, QRectF(x, r.y() + kMetaPadV + (fm.height() - kMetaIcon) / 2.0, kMetaIcon, kMetaIcon),
            chip.icon, fg);
        x += kMetaIcon + 4;
    }
    p.setFont(metaFont());
    p.setPen(fg);
    const int room = qMax(1, r.right() + 1 - kMetaPadH - x);
    int y = r.y() + kMetaPadV;
    for (const QString &line : metaLines(chip.label, room)) {
        p.drawText(QRect(x, y, room, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.height();
    }
    p.restore();
}

} // namespace KMetaChipPaint

KMetaChip::KMetaChip(KMetaChipData chip, QWidget *parent) : QWidget(parent), m_chip(std::move(chip))
{
    setAccessibleName(m_chip.label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

QSize KMetaChip::sizeHint() const
{
    return KMetaChipPaint::size(m_chip, 100000);
}

void KMetaChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    KMetaChipPaint::paint(p, QRect(QPoint(), KMetaChipPaint::size(m_chip, width())), m_chip);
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
    if (text.isEmpty())
        badge->setFixedSize(0, 0);
    return badge;
}
