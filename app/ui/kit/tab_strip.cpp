#include "ui/kit/tab_strip.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>

namespace {

constexpr int kTabPad = 12;
constexpr int kTabHeight = 42;
constexpr int kTabIcon = 15;
constexpr int kTabGap = 6;
constexpr qreal kUnderline = 2.5;

QFont labelFont(bool chosen)
{
    return KKitStyle::font(kit_type::kLabelFontPx, chosen ? QFont::Bold : QFont::DemiBold);
}
QFont countFont()
{
    return KKitStyle::font(kit_type::kCountFontPx, QFont::Bold);
}

int countWidth(const KTab &tab)
{
    if (!tab.count)
        return 0;
    return qMax(20, QFontMetrics(countFont()).horizontalAdvance(QString::number(*tab.count)) + 12);
}

QMargins stripMargins()
{
    return KKitStyle::shadowPad() + QMargins(5, 1, 5, 1);
}

} // namespace

KTabButton::KTabButton(KTab tab, bool chosen, QWidget *parent)
    : KTappable(parent), m_tab(std::move(tab)), m_chosen(chosen)
{
    setAccessibleName(m_tab.label);
    setCheckable(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

void KTabButton::setChosen(bool chosen)
{
    m_chosen = chosen;
    update();
}

QSize KTabButton::sizeHint() const
{
    const int icon = m_tab.icon.isNull() ? 0 : kTabIcon + kTabGap;
    const int label = QFontMetrics(labelFont(true)).horizontalAdvance(m_tab.label);
    const int count = countWidth(m_tab);
    return {2 * kTabPad + icon + label + (count > 0 ? kTabGap + count : 0), kTabHeight};
}

void KTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = m_chosen ? KTheme::kChosen : KTheme::kUnchosen;
    int x = kTabPad;
    const int textHeight = height() - int(kUnderline);
    if (!m_tab.icon.isNull()) {
        KKitStyle::paintIcon(p, QRectF(x, (textHeight - kTabIcon) / 2.0, kTabIcon, kTabIcon),
                             m_tab.icon, fg);
        x += kTabIcon + kTabGap;
    }
    const QFont font = labelFont(m_chosen);
    p.setFont(font);
    p.setPen(fg);
    const int labelWidth = QFontMetrics(font).horizontalAdvance(m_tab.label);
    p.drawText(QRect(x, 0, labelWidth, textHeight), Qt::AlignVCenter, m_tab.label);
    x += labelWidth;
    if (m_tab.count) {
        const QColor fill = m_chosen ? KTheme::kChosenFill : KTheme::kNeutralFill;
        const QColor text = m_chosen ? KTheme::kChosen : KTheme::kHint;
        KKitStyle::paintPill(p, QRectF(x + kTabGap, (textHeight - 18) / 2.0, countWidth(m_tab), 18),
                             fill, Qt::transparent, 0, QString::number(*m_tab.count), countFont(),
                             text);
    }
    if (m_chosen)
        p.fillRect(QRectF(0, height() - kUnderline, width(), kUnderline), KTheme::kChosen);
    paintFeedback(p);
}

KTabStrip::KTabStrip(QList<KTab> tabs, const QString &selected, QWidget *parent)
    : QWidget(parent), m_tabs(std::move(tabs)), m_selected(selected),
      m_flow(new KFlowLayout(this, 2, 0))
{
    m_flow->setContentsMargins(stripMargins());
    rebuild();
}

void KTabStrip::setTabs(QList<KTab> tabs)
{
    m_tabs = std::move(tabs);
    rebuild();
}

void KTabStrip::setSelected(const QString &key)
{
    if (key == m_selected)
        return;
    m_selected = key;
    for (KTabButton *button : buttons())
        button->setChosen(button->tab().key == key);
}

QList<KTabButton *> KTabStrip::buttons() const
{
    QList<KTabButton *> out;
    for (int i = 0; i < m_flow->count(); ++i)
        out.append(static_cast<KTabButton *>(m_flow->itemAt(i)->widget()));
    return out;
}

int KTabStrip::heightForWidth(int width) const
{
    return m_flow->heightForWidth(width);
}

QSize KTabStrip::sizeHint() const
{
    return m_flow->sizeHint();
}

void KTabStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF card = QRectF(rect().marginsRemoved(KKitStyle::shadowPad()));
    KKitStyle::paintCardDecoration(p, card);
}

void KTabStrip::rebuild()
{
    m_flow->clear();
    for (const KTab &tab : std::as_const(m_tabs)) {
        auto *button = new KTabButton(tab, tab.key == m_selected, this);
        button->show();
        connect(button, &QAbstractButton::clicked, this,
                [this, key = tab.key] { emit changed(key); });
        m_flow->addWidget(button);
    }
    updateGeometry();
}

namespace {

/// One painted segment pill.
class SegmentButton final : public KTappable {
public:
    SegmentButton(const QString &value, const QString &label, bool chosen, QWidget *parent)
        : KTappable(parent), m_value(value), m_label(label), m_chosen(chosen)
    {
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        KKitStyle::followTextScale(this);
    }
    const QString &value() const { return m_value; }
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }
    QSize sizeHint() const override
    {
        const int icon = m_icon.isEmpty() ? 0 : kIconSide + kIconGap;
        return {QFontMetrics(font13()).horizontalAdvance(m_label) + 28 + icon, 32};
    }
    void setIconName(const QString &icon)
    {
        m_icon = icon;
        updateGeometry();
        update();
    }

protected:
    QPainterPath tapShape() const override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        return path;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor ink = m_chosen ? KTheme::kChosen : KTheme::kUnchosen;
        KKitStyle::paintPill(p, rect(), m_chosen ? KTheme::kChosenFill : KTheme::kSurface,
                             m_chosen ? KTheme::kChosen : KTheme::kOutline, 1,
                             m_icon.isEmpty() ? m_label : QString(), font13(), ink);
        if (!m_icon.isEmpty()) {
            // Icon and label side by side, centred together.
            const QFontMetrics metrics(font13());
            const int textWidth = metrics.horizontalAdvance(m_label);
            const int left = (width() - (kIconSide + kIconGap + textWidth)) / 2;
            const int top = (height() - kIconSide) / 2;
            p.drawPixmap(QRect(left, top, kIconSide, kIconSide),
                         KIcons::pixmap(m_icon, kIconSide, ink, devicePixelRatioF()));
            p.setFont(font13());
            p.setPen(ink);
            p.drawText(QRect(left + kIconSide + kIconGap, 0, textWidth + 1, height()),
                       Qt::AlignVCenter | Qt::AlignLeft, m_label);
        }
        paintFeedback(p);
    }

private:
    static QFont font13() { return KKitStyle::font(kit_type::kFont13Px, QFont::DemiBold); }
    static constexpr int kIconSide = 16;
    static constexpr int kIconGap = 6;
    QString m_value;
    QString m_label;
    QString m_icon;
    bool m_chosen;
};

} // namespace

KSegmented::KSegmented(QList<Segment> segments, const QString &selected, QWidget *parent)
    : QWidget(parent), m_segments(std::move(segments)), m_selected(selected),
      m_flow(new KFlowLayout(this, 6, 6))
{
    rebuild();
}

void KSegmented::setSelected(const QString &value)
{
    if (value == m_selected)
        return;
    m_selected = value;
    for (int i = 0; i < m_flow->count(); ++i) {
        auto *button = static_cast<SegmentButton *>(m_flow->itemAt(i)->widget());
        button->setChosen(button->value() == value);
    }
}

int KSegmented::heightForWidth(int width) const
{
    return m_flow->heightForWidth(width);
}

void KSegmented::setIconNames(QStringList names)
{
    m_iconNames = std::move(names);
    rebuild();
}

void KSegmented::rebuild()
{
    m_flow->clear();
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const Segment &segment = m_segments.at(i);
        auto *button =
            new SegmentButton(segment.first, segment.second, segment.first == m_selected, this);
        button->setIconName(m_iconNames.value(i));
        button->show();
        connect(button, &QAbstractButton::clicked, this,
                [this, value = segment.first] { emit changed(value); });
        m_flow->addWidget(button);
    }
    updateGeometry();
}
