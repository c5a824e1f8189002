#include "kits/calendar/calendar.h"

#include "kits/calendar/tokens.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

struct ScopeLook {
    QColor fill;
    QColor border;
    QColor text;
};

ScopeLook lookOf(const QString &scope)
{
    if (scope == QLatin1String("external"))
        return {KCalTokens::kExternal, KCalTokens::kExternal, Qt::white};
    if (scope == QLatin1String("visitor"))
        return {KCalTokens::kVisitor, KCalTokens::kVisitor, Qt::white};
    return {KCalTokens::kInternalFill, KCalTokens::kInternalBorder, KCalTokens::kInternalText};
}

bool showsPeopleIcon(const KCalScopeBadge::Spec &spec)
{
    return spec.scope == QLatin1String("visitor") && (spec.verbose || spec.visitorCount < 1);
}

QFont badgeFont(bool compact)
{
    return KKitStyle::font(compact ? 8.5 : 10, QFont::Bold);
}

int padOf(bool compact)
{
    return compact ? 3 : 4;
}

int gapOf(bool compact)
{
    return compact ? 3 : 4;
}

int iconSizeOf(bool compact)
{
    return KTheme::px(compact ? 9 : 11);
}

constexpr int kLineHeight = 19;
constexpr int kCompactHeight = 15;

} // namespace

// ---- scope badge

KCalScopeBadge::KCalScopeBadge(Spec spec, const KCalLabels &labels, QWidget *parent)
    : QWidget(parent), m_spec(std::move(spec)), m_labels(labels)
{
    setToolTip(toolTip(m_spec, m_labels).toHtmlEscaped());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(hasBadge(m_spec.scope));
}

bool KCalScopeBadge::hasBadge(const QString &scope)
{
    return scope == QLatin1String("external") || scope == QLatin1String("visitor") ||
           scope == QLatin1String("internal");
}

QString KCalScopeBadge::text(const Spec &spec, const KCalLabels &labels)
{
    if (spec.scope == QLatin1String("external"))
        return labels.scopeExternalShort();
    if (spec.scope == QLatin1String("internal"))
        return labels.scopeInternalShort();
    if (spec.scope != QLatin1String("visitor"))
        return {};
    const QString shortText = labels.scopeVisitorShort();
    if (spec.visitorCount <= 0)
        return shortText;
    if (spec.verbose)
        return shortText + QLatin1Char(' ') + labels.visitorCount(spec.visitorCount);
    return shortText + QString::number(spec.visitorCount);
}

QString KCalScopeBadge::toolTip(const Spec &spec, const KCalLabels &labels)
{
    if (spec.scope == QLatin1String("external"))
        return labels.scopeExternal();
    if (spec.scope == QLatin1String("internal"))
        return labels.scopeInternal();
    if (spec.scope != QLatin1String("visitor"))
        return {};
    if (spec.visitorCount > 0)
        return labels.scopeVisitor() + QStringLiteral(" · ") +
               labels.visitorCount(spec.visitorCount);
    return labels.scopeVisitor();
}

int KCalScopeBadge::height(bool compact)
{
    return KTheme::px(compact ? 11 : 15);
}

int KCalScopeBadge::width(const Spec &spec, const KCalLabels &labels)
{
    if (!hasBadge(spec.scope))
        return 0;
    const QFontMetrics metrics(badgeFont(spec.compact));
    int w = 2 * padOf(spec.compact) + metrics.horizontalAdvance(text(spec, labels));
    if (showsPeopleIcon(spec))
        w += iconSizeOf(spec.compact) + 2;
    return w + gapOf(spec.compact);
}

int KCalScopeBadge::paint(QPainter &p, QPointF at, qreal lineHeight, const Spec &spec,
                          const KCalLabels &labels)
{
    const int room = width(spec, labels);
    if (room == 0)
        return 0;
    const ScopeLook look = lookOf(spec.scope);
    const int h = height(spec.compact);
    const QRectF box(at.x(), at.y() + (lineHeight - h) / 2, room - gapOf(spec.compact), h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.fill);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    qreal x = box.left() + padOf(spec.compact);
    if (showsPeopleIcon(spec)) {
        const int icon = iconSizeOf(spec.compact);
        KIcons::named(QStringLiteral("group"), look.text)
            .paint(&p, QRect(int(x), int(box.top() + (h - icon) / 2.0), icon, icon));
        x += icon + 2;
    }
    p.setPen(look.text);
    p.setFont(badgeFont(spec.compact));
    p.drawText(QRectF(x, box.top(), box.right() - x, h), Qt::AlignLeft | Qt::AlignVCenter,
               text(spec, labels));
    p.restore();
    return room;
}

QSize KCalScopeBadge::sizeHint() const
{
    const int w = width(m_spec, m_labels);
    return w ? QSize(w, height(m_spec.compact)) : QSize(0, 0);
}

void KCalScopeBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QPointF(0, 0), QWidget::height(), m_spec, m_labels);
}

// ---- item line

KCalItemLine::KCalItemLine(KCalItem item, const KCalLabels &labels, bool past, bool compact,
                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_labels(labels), m_past(past), m_compact(compact),
      m_onTap(std::move(onTap)), m_tip(new KCalTipTimer(this))
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_item.title);
    KKitStyle::followTextScale(this);
}

QString KCalItemLine::tipOf(const KCalItem &item)
{
    if (item.subtitle.isEmpty())
        return item.title;
    return item.title + QLatin1Char('\n') + item.subtitle;
}

QSize KCalItemLine::sizeHint() const
{
    const int h = KTheme::px(m_compact ? kCompactHeight : kLineHeight);
    const QFontMetrics metrics(KKitStyle::font(m_compact ? 10 : 12, QFont::DemiBold));
    return {metrics.horizontalAdvance(m_item.title) + 60, h};
}

QSize KCalItemLine::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void KCalItemLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = rect();
    const qreal h = area.height();
    if (m_item.closed)
        p.setOpacity(0.6);

    KCalScopeBadge::Spec badge{m_item.scope, m_compact, m_item.visitorCount, false};
    QColor titleColor = m_past ? KCalTokens::kPastTitle : KCalTokens::kInk;
    QFont titleFont = KKitStyle::font(12);
    bool elide = true;
    qreal x = 0;

    if (m_compact) {
        p.setPen(Qt::NoPen);
        p.setBrush(kcalTint(m_item.accent, 0.14));
        p.drawRoundedRect(area, 3, 3);
        x = 3;
        titleColor = KCalTokens::kInk;
        titleFont = KKitStyle::font(10);
        elide = false;
    } else if (m_item.allDay) {
        QColor fill = m_item.accent;
        if (m_past)
            fill.setAlphaF(0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(area, 4, 4);
        x = 5;
        titleColor = Qt::white;
        titleFont = KKitStyle::font(12, QFont::DemiBold);
    } else if (m_item.task || !m_item.timed) {
        const int icon = KTheme::px(12);
        KIcons::of(m_item.icon, m_item.accent).paint(&p, QRect(2, int((h - icon) / 2), icon, icon));
        x = 2 + icon + 4;
        if (!m_past)
            titleColor = KCalTokens::kBlockTitle;
    } else {
        const qreal dot = 8;
        p.setPen(Qt::NoPen);
        p.setBrush(m_item.accent);
        p.drawEllipse(QRectF(2, (h - dot) / 2, dot, dot));
        x = 2 + dot + 4;
        const QFont timeFont = KKitStyle::font(12, QFont::DemiBold);
        const QString time = m_labels.time(m_item.start);
        p.setFont(timeFont);
        p.setPen(m_item.accent);
        p.drawText(QRectF(x, 0, area.width() - x, h), Qt::AlignLeft | Qt::AlignVCenter, time);
        x += QFontMetricsF(timeFont).horizontalAdvance(time) + 4;
    }

    x += KCalScopeBadge::paint(p, QPointF(x, 0), h, badge, m_labels);
    titleFont.setStrikeOut(m_item.closed);
    p.setFont(titleFont);
    p.setPen(titleColor);
    const qreal right = area.width() - (m_item.allDay && !m_compact ? 4 : 2);
    const QRectF titleArea(x, 0, qMax<qreal>(0, right - x), h);
    const QString title =
        elide ? QFontMetricsF(titleFont).elidedText(m_item.title, Qt::ElideRight, titleArea.width())
              : m_item.title;
    p.setClipRect(titleArea);
    p.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void KCalItemLine::mouseMoveEvent(QMouseEvent *event)
{
    m_tip->arm(tipOf(m_item), rect());
    QWidget::mouseMoveEvent(event);
}

void KCalItemLine::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_tip->cancel();
        // The handler may replace the views around this line: call a copy, touch nothing after.
        const auto onTap = m_onTap;
        if (onTap)
            onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KCalItemLine::leaveEvent(QEvent *event)
{
    m_tip->cancel();
    QWidget::leaveEvent(event);
}

// ---- scope legend

KCalScopeLegend::KCalScopeLegend(const KCalLabels &labels, bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cal-scope-legend"));
    setAccessibleName(labels.scopeLegend());
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? 4 : 10);
    const std::pair<const char *, QString> entries[] = {
        {"external", labels.scopeExternal()},
        {"internal", labels.scopeInternal()},
        {"visitor", labels.scopeVisitorLegend()},
    };
    for (const auto &[scope, text] : entries) {
        auto *entry = new QWidget(this);
        auto *entryRow = new QHBoxLayout(entry);
        entryRow->setContentsMargins(0, 0, 0, 0);
        entryRow->setSpacing(0);
        entryRow->addWidget(
            new KCalScopeBadge({QLatin1String(scope), false, 0, false}, labels, entry));
        if (!compact) {
            entryRow->addWidget(
                new KKitLabel(text, 12, QFont::Normal, KCalTokens::kSmallText, entry));
        }
        row->addWidget(entry);
    }
}
