/*
 * Turns a day with its mark, or a scope name, into colours and a chip style, and runs two widget
 * helpers: a delayed tool tip and a day list that fades at its bottom. The colour and style
 * functions keep no state. The tip holds its text and area from arming until cancelling and
 * compares new requests with them. In the list, new children, showing, resizing and scrolling all
 * lead to a check of the scroll bar; the mask is rebuilt when the answer changes, or on a resize
 * while faded.
 */
#include "kits/calendar/tokens.h"

#include "ui/theme/theme.h"

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

struct DayLook {
    QColor background; ///< invalid: none
    QColor text;
};

/// A day's colours, in order of precedence: its mark, else its weekday.
DayLook dayLook(QDate day, const KCalDayMark *mark)
{
    // A mark replaces the weekday's look entirely: a Sunday whose mark is not a holiday gets no
    // background and the plain text colour.
    if (mark)
        return mark->holiday ? DayLook{KCalTokens::kHolidayBg, KCalTokens::kRed}
                             : DayLook{QColor(), KCalTokens::kDayText};
    switch (day.dayOfWeek()) {
    case Qt::Sunday:
        return {KCalTokens::kHolidayBg, KCalTokens::kRed};
    case Qt::Saturday:
        return {KCalTokens::kSaturdayBg, KCalTokens::kBlue};
    // An invalid date lands here too, as its dayOfWeek() is 0.
    default:
        return {QColor(), KCalTokens::kDayText};
    }
}

} // namespace

QColor kcalDayBg(QDate day, const KCalDayMark *mark)
{
    return dayLook(day, mark).background;
}

QColor kcalDayColor(QDate day, const KCalDayMark *mark)
{
    return dayLook(day, mark).text;
}

QColor kcalTint(const QColor &color, qreal alpha)
{
    // Example: channel 100 at alpha 0.2 gives 20 + 204 = 224. The colour's own alpha is ignored.
    const auto mix = [alpha](int channel) { return qRound(channel * alpha + 255 * (1 - alpha)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

void kcalThinScrollBars(QAbstractScrollArea *area)
{
    const QString sheet =
        QStringLiteral(
            "QScrollBar:vertical { width: %1px; background: transparent; margin: 0; border: 0; }"
            "QScrollBar:horizontal { height: %1px; background: transparent; margin: 0; border: 0; }"
            "QScrollBar::handle { background: %2; border-radius: %3px; min-height: 20px;"
            " min-width: 20px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
            "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(KCalTokens::kScrollThickness)
            .arg(KCalTokens::kScrollThumb.name())
            .arg(KCalTokens::kScrollThickness / 2);
    // Set on the bars, not on the area, so that the sheet does not cascade to the widgets inside
    // it.
    area->verticalScrollBar()->setStyleSheet(sheet);
    area->horizontalScrollBar()->setStyleSheet(sheet);
}

// ---- tool tips

KCalTipTimer::KCalTipTimer(QWidget *owner, int delayMs) : QObject(owner), m_owner(owner)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The owner may have been hidden during the delay.
        if (m_text.isEmpty() || !m_owner->isVisible())
            return;
        const QPoint at = m_owner->mapToGlobal(m_area.bottomLeft());
        // Escaping comes first; the other way round, the inserted line breaks would show as text.
        // Given the area, Qt hides the tip once the pointer leaves it.
        QToolTip::showText(at,
                           m_text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")),
                           m_owner, m_area);
    });
}

void KCalTipTimer::arm(const QString &text, const QRect &area)
{
    if (text.isEmpty()) {
        cancel();
        return;
    }
    // Repeated mouse moves over one area must not restart the delay. The text stays set after the
    // tip has shown, so this holds then too.
    if (text == m_text && area == m_area)
        return;
    if (QToolTip::isVisible())
        QToolTip::hideText();
    m_text = text;
    m_area = area;
    m_timer.start();
}

void KCalTipTimer::cancel()
{
    m_timer.stop();
    // Tool tips are shared by the whole application, so one is hidden only if this timer was
    // armed.
    if (!m_text.isEmpty() && QToolTip::isVisible())
        QToolTip::hideText();
    m_text.clear();
    m_area = {};
}

// ---- the day cell's list

KCalCellScroll::KCalCellScroll(const QList<QWidget *> &children, QWidget *parent)
    : QScrollArea(parent), m_content(new QWidget), m_column(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_column->setContentsMargins(0, 0, 0, 2);
    m_column->setSpacing(0);
    setWidget(m_content);
    // After setWidget, which turns filling on: the cell's own background shows through.
    m_content->setAutoFillBackground(false);
    kcalThinScrollBars(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &KCalCellScroll::check);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &KCalCellScroll::check);
    setChildren(children);
}

void KCalCellScroll::setChildren(const QList<QWidget *> &children)
{
    // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
    // closing stretch has no widget.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        // Later: a tapped line may be what asked for the new list.
        if (QWidget *old = item->widget()) {
            // The old widget remains a child of the content until the event loop deletes it, so it
            // would still be painted.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (QWidget *child : children)
        m_column->addWidget(child);
    // Takes up the spare height, keeping a short list at the top.
    m_column->addStretch(1);
    scheduleCheck();
}

void KCalCellScroll::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    scheduleCheck();
}

void KCalCellScroll::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The mask is in pixels of the old height, and check() returns early when the state has not
    // changed.
    if (m_moreBelow)
        applyFade();
    scheduleCheck();
}

void KCalCellScroll::scheduleCheck()
{
    // After the layout has settled, as after the next frame.
    QTimer::singleShot(0, this, &KCalCellScroll::check);
}

void KCalCellScroll::check()
{
    // The state is left as it was; showEvent schedules another check.
    if (!isVisible())
        return;
    const QScrollBar *bar = verticalScrollBar();
    // The last 2 px count as the end: with a maximum of 100, 97 still fades and 98 does not.
    const bool more = bar->maximum() > 0 && bar->value() < bar->maximum() - 2;
    if (more == m_moreBelow)
        return;
    m_moreBelow = more;
    applyFade();
}

void KCalCellScroll::applyFade()
{
    if (!m_moreBelow) {
        viewport()->setGraphicsEffect(nullptr); // deletes the effect
        return;
    }
    // Removing the effect deleted it and so cleared this QPointer; a new one is made for the next
    // fade.
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(viewport());
        viewport()->setGraphicsEffect(m_fade);
    }
    const int h = viewport()->height();
    const qreal divisor = h > 0 ? h : 1;
    QLinearGradient mask(0, 0, 0, h);
    mask.setColorAt(0, Qt::black);
    // Height 80 stays opaque down to 64 / 80 = 0.8. Below 16 the stop is clamped to 0 and the
    // whole height fades.
    mask.setColorAt(qBound(0.0, (h - 16) / divisor, 1.0), Qt::black);
    mask.setColorAt(1, Qt::transparent);
    m_fade->setOpacity(1.0);
    m_fade->setOpacityMask(mask);
}

KChipStyle kcalScopeBadgeStyle(const QString &scope, bool compact, bool icon)
{
    KChipStyle style = compact ? kScopeBadgeCompact : kScopeBadge;
    style = style.withHeight(KTheme::px(compact ? kScopeBadgeCompactHeight : kScopeBadgeHeight));
    if (icon)
        style = style.withIcon(KTheme::px(compact ? kScopeBadgeCompactIcon : kScopeBadgeIcon),
                               kScopeBadgeIconGap);
    if (scope == QLatin1String("external"))
        return style.withTone(
            KToneColors{QColor(Qt::white), KCalTokens::kExternal, KCalTokens::kExternal});
    if (scope == QLatin1String("visitor"))
        return style.withTone(
            KToneColors{QColor(Qt::white), KCalTokens::kVisitor, KCalTokens::kVisitor});
    // Any other scope, unknown names included, gets the internal colours.
    return style.withTone(KToneColors{KCalTokens::kInternalText, KCalTokens::kInternalFill,
                                      KCalTokens::kInternalBorder});
}
