#include "screens/field_pages/receive_views.h"

#include "screens/field_pages/field_style.h"
#include "ui/image/image.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QVariantAnimation>

#include <cmath>

namespace area::field_pages {

namespace receive_views {

constexpr int kNarrowWindow = 640;
constexpr int kKpiPadNarrow = 12;
constexpr int kKpiPadWide = 16;
constexpr int kKpiGap = 12;
constexpr int kKpiBoxRadius = 10;
constexpr int kKpiLineGap = 2;
constexpr qreal kKpiLine = 1;
constexpr qreal kKpiSelectedLine = 1.5;
constexpr qreal kSubShare = 0.85;
constexpr int kIconPad = 10;
constexpr int kIconGap = 6;
constexpr qreal kCountPx = 14;
constexpr int kPersonGap = 8;
constexpr qreal kNamePx = 13;
constexpr qreal kCompactNamePx = 12.5;
constexpr int kNameLines = 2;

QColor blend(const QColor &from, const QColor &to, qreal share)
{
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

/// The avatar's letter on its light blue-grey circle.
class Initial final : public QWidget {
public:
    Initial(QString letter, int side) : m_letter(std::move(letter))
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(KTone::kSlate200);
        p.drawEllipse(QRectF(rect()));
        p.setFont(KKitStyle::font(ReceivePerson::kInitialPx, QFont::Bold));
        p.setPen(KTone::kSlate600);
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

} // namespace receive_views

namespace rvw = receive_views;

bool receiveNarrow(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    return window && window->width() < rvw::kNarrowWindow;
}

// ---- key figure

ReceiveKpi::ReceiveKpi(Data data, std::function<void()> onTap, QWidget *parent)
    : KTappable(parent), m_data(std::move(data)), m_onTap(std::move(onTap)),
      m_shown(m_data.selected ? 1 : 0)
{
    setObjectName(QStringLiteral("receive-kpi"));
    setAccessibleName(QString::number(m_data.value) + u' ' + m_data.label);
    setToolTip(m_data.subLabel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

void ReceiveKpi::setSelected(bool selected)
{
    if (m_data.selected == selected)
        return;
    m_data.selected = selected;
    m_animation->stop();
    const int ms = KMotion::ms(kAnimationMs);
    if (ms <= 0) {
        m_shown = selected ? 1 : 0;
        update();
        return;
    }
    m_animation->setDuration(ms);
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(selected ? 1.0 : 0.0);
    m_animation->start();
}

QColor ReceiveKpi::valueInk() const
{
    if (m_data.valueColor)
        return *m_data.valueColor;
    return m_data.primary ? KTone::kBlue700 : KTone::kSlate900;
}

QColor ReceiveKpi::iconInk() const
{
    if (m_data.iconColor)
        return *m_data.iconColor;
    return m_data.valueColor ? *m_data.valueColor : KTone::kBlue700;
}

QColor ReceiveKpi::borderColor() const
{
    return rvw::blend(KTone::kSlate200, KTone::kBlue600, m_shown);
}

qreal ReceiveKpi::borderWidth() const
{
    return rvw::kKpiLine + (rvw::kKpiSelectedLine - rvw::kKpiLine) * m_shown;
}

ReceiveKpi::Metrics ReceiveKpi::metrics() const
{
    if (receiveNarrow(this))
        return {14, 34, 18, m_data.primary ? 27.0 : 22.0, 11.5};
    return {18, 44, 22, m_data.primary ? 38.0 : 30.0, 13.0};
}

QSize ReceiveKpi::sizeHint() const
{
    const Metrics m = metrics();
    const int pad = receiveNarrow(this) ? rvw::kKpiPadNarrow : rvw::kKpiPadWide;
    const QFontMetrics value(KKitStyle::font(m.valuePx, QFont::Black));
    const QFontMetrics label(KKitStyle::font(m.labelPx, QFont::DemiBold));
    const QFontMetrics sub(KKitStyle::font(m.labelPx * rvw::kSubShare, QFont::Normal));
    int column = int(std::ceil(m.valuePx)) + rvw::kKpiLineGap + label.height();
    if (!m_data.subLabel.isEmpty())
        column += rvw::kKpiLineGap + sub.height();
    const int textWidth =
        std::max({value.horizontalAdvance(QString::number(m_data.value)),
                  label.horizontalAdvance(m_data.label), sub.horizontalAdvance(m_data.subLabel)});
    return {pad * 2 + m.box + rvw::kKpiGap + textWidth, pad * 2 + std::max(m.box, column)};
}

QSize ReceiveKpi::minimumSizeHint() const
{
    const Metrics m = metrics();
    const int pad = receiveNarrow(this) ? rvw::kKpiPadNarrow : rvw::kKpiPadWide;
    return {pad * 2 + m.box + rvw::kKpiGap + m.box, sizeHint().height()};
}

QPainterPath ReceiveKpi::tapShape() const
{
    const Metrics m = metrics();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m.radius, m.radius);
    return path;
}

void ReceiveKpi::paintEvent(QPaintEvent *)
{
    const Metrics m = metrics();
    const int pad = receiveNarrow(this) ? rvw::kKpiPadNarrow : rvw::kKpiPadWide;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal line = borderWidth();
    const QRectF card = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(borderColor(), line));
    p.setBrush(KTone::kWhite);
    p.drawRoundedRect(card, m.radius, m.radius);

    const QRect box(pad, (height() - m.box) / 2, m.box, m.box);
    p.setPen(Qt::NoPen);
    p.setBrush(m_data.boxColor.value_or(KTone::kBlue50));
    p.drawRoundedRect(QRectF(box), rvw::kKpiBoxRadius, rvw::kKpiBoxRadius);
    const QRect icon(box.center().x() - m.icon / 2 + 1, box.center().y() - m.icon / 2 + 1, m.icon,
                     m.icon);
    KIcons::named(m_data.icon, iconInk()).paint(&p, icon);

    const int left = box.right() + 1 + rvw::kKpiGap;
    const int width = std::max(0, this->width() - left - pad);
    const QFont valueFont = KKitStyle::font(m.valuePx, QFont::Black);
    const QFont labelFont = KKitStyle::font(m.labelPx, QFont::DemiBold);
    const QFont subFont = KKitStyle::font(m.labelPx * rvw::kSubShare, QFont::Normal);
    const int valueHeight = int(std::ceil(m.valuePx));
    const int labelHeight = QFontMetrics(labelFont).height();
    const int subHeight = m_data.subLabel.isEmpty() ? 0 : QFontMetrics(subFont).height();
    int column = valueHeight + rvw::kKpiLineGap + labelHeight;
    if (subHeight > 0)
        column += rvw::kKpiLineGap + subHeight;
    int y = (height() - column) / 2;
    p.setFont(valueFont);
    p.setPen(valueInk());
    p.drawText(
        QRect(left, y, width, valueHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(valueFont).elidedText(QString::number(m_data.value), Qt::ElideRight, width));
    y += valueHeight + rvw::kKpiLineGap;
    p.setFont(labelFont);
    p.setPen(KTone::kSlate700);
    p.drawText(QRect(left, y, width, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(labelFont).elidedText(m_data.label, Qt::ElideRight, width));
    if (subHeight > 0) {
        y += labelHeight + rvw::kKpiLineGap;
        p.setFont(subFont);
        p.setPen(KTone::kSlate500);
        p.drawText(QRect(left, y, width, subHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(subFont).elidedText(m_data.subLabel, Qt::ElideRight, width));
    }
    paintFeedback(p);
}

// ---- filter chip

KChipButton *receiveChip(const QString &label, bool selected, bool alarm, bool compact,
                         const QString &icon, std::function<void()> onTap, QWidget *parent)
{
    const bool inert = !onTap;
    KChipStyle style = compact ? field_style::kReceiveChipCompact : field_style::kReceiveChip;
    style = style.withTone(field_style::receiveChipTone(selected, alarm));
    if (icon.isEmpty())
        style.iconSize = 0;
    if (inert)
        style = style.withOpacity(field_style::kReceiveChipInertOpacity);
    auto *chip = new KChipButton(label, style, parent);
    chip->setObjectName(QStringLiteral("receive-chip"));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setTappable(!inert);
    if (!icon.isEmpty())
        chip->setChipIcon(KIcons::named(icon, field_style::receiveChipIconInk(selected, alarm)));
    QObject::connect(chip, &QAbstractButton::clicked, chip, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return chip;
}

// ---- information pill

KChipLabel *receivePill(const QString &icon, const QString &text, bool alarm, bool muted,
                        bool shaded, QWidget *parent)
{
    const KChipStyle style =
        field_style::kReceivePill.withTone(field_style::receivePillTone(alarm, muted, shaded));
    QColor faded = style.tone.fg;
    faded.setAlphaF(field_style::kReceivePillIconShare);
    const KChipStyle shown = icon.isEmpty() ? style.withIcon(0, 0) : style;
    auto *pill =
        new KChipLabel(text, shown, icon.isEmpty() ? QIcon() : KIcons::named(icon, faded), parent);
    pill->setObjectName(QStringLiteral("receive-pill"));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// ---- icon button

ReceiveIconButton::ReceiveIconButton(const QString &icon, const QString &tooltip,
                                     std::function<void()> onTap, int count, QWidget *parent)
    : KTappable(parent), m_icon(icon), m_onTap(std::move(onTap)), m_count(count)
{
    setObjectName(QStringLiteral("receive-icon-button"));
    setToolTip(tooltip);
    setAccessibleName(countText().isEmpty() ? tooltip : tooltip + u' ' + countText());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

QString ReceiveIconButton::countText() const
{
    return m_count > 0 ? QString::number(m_count) : QString();
}

QFont ReceiveIconButton::countFont() const
{
    return KKitStyle::font(rvw::kCountPx, QFont::Bold);
}

QSize ReceiveIconButton::sizeHint() const
{
    const QString count = countText();
    if (count.isEmpty())
        return {kSide, kSide};
    const int width = rvw::kIconPad * 2 + kIcon + rvw::kIconGap +
                      QFontMetrics(countFont()).horizontalAdvance(count);
    return {std::max(kSide, width), kSide};
}

QPainterPath ReceiveIconButton::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    return path;
}

void ReceiveIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KTone::kSlate200, 1));
    p.setBrush(KTone::kWhite);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    const QString count = countText();
    const int content = count.isEmpty() ? kIcon
                                        : kIcon + rvw::kIconGap +
                                              QFontMetrics(countFont()).horizontalAdvance(count);
    const int x = (width() - content) / 2;
    KIcons::named(m_icon, KTone::kSlate600)
        .paint(&p, QRect(x, (height() - kIcon) / 2, kIcon, kIcon));
    if (!count.isEmpty()) {
        p.setFont(countFont());
        p.setPen(KTone::kSlate600);
        p.drawText(QRect(x + kIcon + rvw::kIconGap, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, count);
    }
    paintFeedback(p);
}

// ---- person line

ReceivePerson::ReceivePerson(bool compact, const QString &name, const QString &photo,
                             const QString &tooltip, int avatar, QWidget *parent)
    : QWidget(parent), m_name(name)
{
    setObjectName(QStringLiteral("receive-person"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rvw::kPersonGap);
    if (name.isEmpty()) {
        auto *dash = new KKitLabel(shownName(), rvw::kNamePx, QFont::Normal, KTone::kSlate400);
        dash->setObjectName(QStringLiteral("receive-person-name"));
        dash->setTextFormat(Qt::PlainText);
        row->addWidget(dash);
        row->addStretch(1);
        return;
    }
    setToolTip(tooltip);
    if (photo.isEmpty()) {
        auto *initial = new rvw::Initial(initialOf(name), avatar);
        initial->setObjectName(QStringLiteral("receive-person-initial"));
        initial->setAccessibleName(initialOf(name));
        row->addWidget(initial, 0, Qt::AlignTop);
    } else {
        KImage::Options options;
        options.url = photo;
        options.width = avatar;
        options.height = avatar;
        options.fit = KImage::Fit::Cover;
        options.radius = avatar / 2.0;
        options.background = KTone::kSlate100;
        options.fallback = new rvw::Initial(initialOf(name), avatar);
        options.semanticLabel = name;
        m_photo = new KImage(std::move(options));
        m_photo->setObjectName(QStringLiteral("receive-person-photo"));
        m_photo->setFixedSize(avatar, avatar);
        row->addWidget(m_photo, 0, Qt::AlignTop);
    }
    auto *label = compact
                      ? new KKitLabel(name, rvw::kCompactNamePx, QFont::Normal, KTone::kSlate500)
                      : new KKitLabel(name, rvw::kNamePx, QFont::Bold, KTone::kSlate900);
    label->setObjectName(QStringLiteral("receive-person-name"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * rvw::kNameLines);
    row->addWidget(label, 1);
}

QString ReceivePerson::initialOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1);
}

QString ReceivePerson::shownName() const
{
    return m_name.isEmpty() ? QStringLiteral("—") : m_name;
}

} // namespace area::field_pages
