/*
 * Builds and paints the widgets that attendance pages are put together from: painted boxes, a
 * ticking company clock, a QR code, an avatar, a grid layout, and small builders for rows, pills,
 * bars and page bodies. The free functions mostly nest the classes, so an avatar, icon box or pill
 * is an AttBox whose column gets its margins reset and its content added. Sizes flow from child to
 * parent through height-for-width, which the grid computes in one routine for both measuring and
 * placing. Builders hand back widgets that are often parentless, and the layout or scroll area
 * they are put in takes ownership. Only the clock has state that changes over time, driven by a
 * timer that belongs to its screen.
 */
#include "screens/attendance/attendance_widgets.h"

#include "ui/kit/qr_image.h"

#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_type.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"
#include "ui/kit/tabular.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <exception>

// AttBox ---------------------------------------------------------------------------------------

AttBox::AttBox(Look look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    // The 12 pixel margins are a default. Small fixed-size boxes must reset them through column(),
    // or a 48 pixel box would leave only 24 pixels for its content.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(6);
}

// Paints from back to front: fill, top strip, border. The border comes last so that neither the
// fill nor the strip covers it.
void AttBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the shape is pulled in by half the border width. Without
    // this the outer half of the line would be cut off at the widget's edge.
    const qreal inset = m_look.border ? m_look.borderWidth / 2 : 0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(r, m_look.radius, m_look.radius);
    // With an end colour the fill runs from the top left corner to the bottom right one when
    // diagonal is set, otherwise straight from left to right.
    if (m_look.fillEnd) {
        QLinearGradient g(r.topLeft(), m_look.diagonal ? r.bottomRight() : r.topRight());
        g.setColorAt(0, m_look.fill);
        g.setColorAt(1, *m_look.fillEnd);
        p.fillPath(shape, g);
    } else {
        p.fillPath(shape, m_look.fill);
    }
    if (m_look.topBorder) {
        // The 3 pixel strip is clipped to the rounded shape so that it does not stick out at the
        // corners. The restore must come before the border is drawn, or the clip would cut away
        // the outer half of the stroke.
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 3), *m_look.topBorder);
        p.restore();
    }
    if (m_look.border) {
        p.setPen(QPen(*m_look.border, m_look.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}

// AttLiveClock ---------------------------------------------------------------------------------

namespace {

constexpr QColor kClockBand = KRole::kText;
constexpr qreal kClockCaptionPx = 11;
constexpr qreal kClockTimePx = 30;

QFont clockFont(qreal px, QFont::Weight weight)
{
    QFont f;
    // setPixelSize takes whole pixels, so a fractional size is rounded here.
    f.setPixelSize(qRound(px));
    f.setWeight(weight);
    return f;
}

} // namespace

AttLiveClock::AttLiveClock(QWidget *screen, QString caption, qint64 epochSeconds,
                           std::optional<qint64> offsetSeconds, QWidget *parent)
    : QWidget(parent), m_caption(std::move(caption)), m_countFrom(epochSeconds),
      m_offset(offsetSeconds)
{
    setObjectName(QStringLiteral("att-live-clock"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The skew is still unset here, so the first text pairs the given epoch with the present
    // device time.
    recompute();
    // The callback captures this while the timer belongs to the screen, so the destructor has to
    // stop it.
    m_timer = screenPeriodic(screen, std::chrono::seconds(1), [this](KScreenTimer *) { tick(); });
}

AttLiveClock::~AttLiveClock()
{
    // The timer belongs to the screen, which outlives a clock replaced by a redraw.
    if (m_timer) {
        // deleteLater only takes effect once control returns to the event loop, so the timer is
        // cancelled first. Otherwise a tick could still reach the destroyed clock.
        m_timer->cancel();
        m_timer->deleteLater();
    }
}

void AttLiveClock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The skew is fixed at the first show and then kept. m_countFrom never moves, so pairing it
    // again with a later device time on a second show would give a different skew and the clock
    // would jump.
    if (!m_skew) {
        m_skew = attpage::clockSkew(m_countFrom, QDateTime::currentMSecsSinceEpoch());
        recompute();
    }
}

// Before the first show every call takes a fresh skew from the present moment. Afterwards the
// stored skew is used, so the shown time moves on with the device clock rather than with the
// number of ticks, and a late or missed tick does not add up to an error.
void AttLiveClock::recompute()
{
    const QTime t = attpage::companyTime(
        QDateTime::currentMSecsSinceEpoch(),
        m_skew.value_or(attpage::clockSkew(m_countFrom, QDateTime::currentMSecsSinceEpoch())),
        m_offset);
    m_shown = t.toString(QStringLiteral("HH:mm:ss"));
}

void AttLiveClock::tick()
{
    ++m_ticks;
    recompute();
    // repaint draws at once, where update would wait for the next paint event.
    repaint();
}

QSize AttLiveClock::sizeHint() const
{
    return {240, 84};
}

QSize AttLiveClock::minimumSizeHint() const
{
    return {160, 84};
}

void AttLiveClock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(band, kClockBand);
    const QFont caption = clockFont(kClockCaptionPx, QFont::DemiBold);
    p.setFont(caption);
    p.setPen(KRole::kBorderStrong);
    // At the hinted height of 84 the inner area runs from 10 to 74. The caption takes 10 to 26 and
    // the time starts at 28, which leaves it 46 pixels.
    const QRectF inner = QRectF(rect()).adjusted(16, 10, -16, -10);
    // The caption is put in capitals before it is elided, because capitals are wider and the cut
    // has to be measured on the text that is drawn.
    p.drawText(
        QRectF(inner.left(), inner.top(), inner.width(), 16),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(caption).elidedText(m_caption.toUpper(), Qt::ElideRight, inner.width()));
    // Tabular digits: every digit in a cell as wide as the widest digit, so the time does not
    // shift as it ticks.
    const QFont time = clockFont(kClockTimePx, QFont::Bold);
    p.setFont(time);
    p.setPen(Qt::white);
    const qreal top = inner.top() + 18;
    kDrawTabular(p, QRectF(inner.left(), top, inner.width(), inner.bottom() - top), Qt::AlignLeft,
                 m_shown);
}

// AttQrCode ------------------------------------------------------------------------------------

AttQrCode::AttQrCode(const QString &payload, int side, int margin, QWidget *parent)
    : QWidget(parent), m_modules(modules(payload)), m_side(side), m_margin(margin)
{
    setObjectName(QStringLiteral("ap_qr_code"));
    // The side covers the white margin too, so the code itself gets side minus twice the margin.
    setFixedSize(side, side);
}

QImage AttQrCode::modules(const QString &payload)
{
    return kQrModules(payload);
}

// Reads one byte per module, with 0 meaning dark, and uses the image width for rows as well as
// columns. The image must therefore be square with 8 bits per pixel.
void AttQrCode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A null image leaves a plain white square. This check must stay ahead of the division below,
    // as a null image has width 0.
    if (m_modules.isNull())
        return;
    const int area = m_side - 2 * m_margin;
    const int n = m_modules.width();
    // The unit may be fractional. With side 220, margin 10 and 25 modules the area is 200 and the
    // unit 8, so column 3 starts at 34. Each square is drawn 0.02 larger so that neighbours
    // overlap slightly instead of leaving hairline gaps.
    const qreal unit = qreal(area) / n;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < n; ++y) {
        const uchar *line = m_modules.constScanLine(y);
        for (int x = 0; x < n; ++x) {
            if (line[x] == 0)
                p.drawRect(
                    QRectF(m_margin + x * unit, m_margin + y * unit, unit + 0.02, unit + 0.02));
        }
    }
}

// Avatar ---------------------------------------------------------------------------------------

namespace {

QWidget *initialsView(const QString &initials, const QColor &colour, qreal px)
{
    auto *label = new KKitLabel(initials, px, QFont::Bold, colour);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("att-initials"));
    return label;
}

} // namespace

QWidget *attAvatar(const QString &photo, const QString &initials, int side, qreal radius,
                   const QColor &fill, const QColor &border, const QColor &initialsColour,
                   qreal initialsPx, QWidget *parent)
{
    // The look is filled by position: fill, gradient end, diagonal, border, border width, radius,
    // top strip. Reordering the fields of Look would silently change the boxes built this way.
    auto *box = new AttBox({fill, std::nullopt, false, border, 1, radius, std::nullopt}, parent);
    box->setObjectName(QStringLiteral("att-avatar"));
    box->setFixedSize(side, side);
    box->column()->setContentsMargins(0, 0, 0, 0);
    if (photo.isEmpty()) {
        box->column()->addWidget(initialsView(initials, initialsColour, initialsPx));
        return box;
    }
    KImage::Options o;
    o.url = photo;
    o.width = side;
    o.height = side;
    o.fit = KImage::Fit::Cover;
    o.radius = radius;
    // Placeholder and fallback each get their own label, since a widget can sit under only one
    // parent.
    o.placeholder = initialsView(initials, initialsColour, initialsPx);
    o.fallback = initialsView(initials, initialsColour, initialsPx);
    o.background = fill;
    box->column()->addWidget(new KImage(std::move(o)));
    return box;
}

// AttGridLayout --------------------------------------------------------------------------------

AttGridLayout::AttGridLayout(Columns columnsFor, int gap, QWidget *parent)
    : KPlacingLayout(parent), m_columnsFor(std::move(columnsFor)), m_gap(gap)
{
}

// The width is capped at 120, so an item with a minimum of 300 does not keep the page from
// shrinking. The height is 0 because the real one depends on the width.
QSize AttGridLayout::minimumSize() const
{
    int w = 0;
    for (QLayoutItem *item : items())
        w = std::max(w, item->minimumSize().width());
    return {std::min(w, 120), 0};
}

QSize AttGridLayout::sizeHint() const
{
    int w = 0;
    for (QLayoutItem *item : items())
        w = std::max(w, item->sizeHint().width());
    return {w, heightForWidth(std::max(w, 1))};
}

// Measures the grid and, when apply is set, also moves the items; the result is the total height.
// Using one routine for both keeps the measured height equal to the placed one.
int AttGridLayout::place(const QRect &rect, bool apply) const
{
    const int width = std::max(rect.width(), 1);
    const int columns = std::max(1, m_columnsFor(width));
    // The column count is stored only on a real placement, so measuring at a trial width does not
    // change it.
    if (apply)
        m_columns = columns;
    // With width 320, 3 columns and gap 10 a cell is (320 - 20) / 3 = 100. Pixels lost to the
    // integer division stay free at the right edge.
    const int cell = std::max(1, (width - (columns - 1) * m_gap) / columns);
    int y = rect.y();
    QList<QLayoutItem *> visible;
    for (QLayoutItem *item : items()) {
        // Hidden items are left out before rows are formed, so they leave no hole and the next
        // item moves up.
        if (!item->isEmpty())
            visible.append(item);
    }
    for (qsizetype start = 0; start < visible.size(); start += columns) {
        int rowHeight = 0;
        for (qsizetype i = start; i < std::min(visible.size(), start + columns); ++i) {
            QLayoutItem *item = visible.at(i);
            // Wrapping items are asked for their height at the cell width, as their size hint may
            // assume another width.
            const int h =
                item->hasHeightForWidth() ? item->heightForWidth(cell) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        if (apply) {
            for (qsizetype i = start; i < std::min(visible.size(), start + columns); ++i) {
                const int col = int(i - start);
                visible.at(i)->setGeometry(
                    QRect(rect.x() + col * (cell + m_gap), y, cell, rowHeight));
            }
        }
        y += rowHeight + m_gap;
    }
    // Each row adds a gap, so the last one is taken off. Two rows of 40 with gap 10 end at 100 and
    // give 90; an empty grid gives 0 instead of a negative height.
    return visible.isEmpty() ? 0 : y - m_gap - rect.y();
}

QWidget *attGrid(const QList<QWidget *> &items, AttGridLayout::Columns columnsFor, int gap,
                 QWidget *parent)
{
    auto *host = new QWidget(parent);
    auto *grid = new AttGridLayout(std::move(columnsFor), gap, host);
    for (QWidget *item : items)
        grid->addWidget(item);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // AttTap reads this flag from its content's policy, so a grid wrapped in a tap keeps its
    // height-for-width.
    policy.setHeightForWidth(true);
    host->setSizePolicy(policy);
    return host;
}

// Small builders --------------------------------------------------------------------------------

AttTap::AttTap(QWidget *content, QWidget *parent) : KTappable(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    // Mouse events pass through the content and its children to the tap, so a button inside the
    // content would not get clicks. The flag below is copied once, so the content's size policy
    // must be set before it is wrapped.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy p = sizePolicy();
    p.setHeightForWidth(content->sizePolicy().hasHeightForWidth());
    setSizePolicy(p);
}

QSize AttTap::sizeHint() const
{
    return layout()->sizeHint();
}

QSize AttTap::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool AttTap::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

int AttTap::heightForWidth(int w) const
{
    return layout()->heightForWidth(w);
}

// A parent paints before its children, so the feedback lies beneath the content and shows where
// that is transparent.
void AttTap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFeedback(p);
}

KKitLabel *attLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &colour,
                    int maxLines)
{
    auto *l = new KKitLabel(text, px, weight, colour);
    // Plain text keeps markup characters in the text from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(maxLines != 1);
    return l;
}

QWidget *attRow(std::initializer_list<QWidget *> items, int spacing)
{
    auto *host = new QWidget;
    auto *h = new QHBoxLayout(host);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    for (QWidget *w : items) {
        // Null entries are skipped, so a caller can pass an optional widget without a branch of
        // its own.
        if (w)
            h->addWidget(w);
    }
    return host;
}

QWidget *attIconBox(const QIcon &icon, int side, int iconPx, const QColor &fill, const QColor &ink,
                    qreal radius)
{
    auto *box = new AttBox({fill, std::nullopt, false, std::nullopt, 1, radius, std::nullopt});
    box->setFixedSize(side, side);
    box->column()->setContentsMargins(0, 0, 0, 0);
    auto *view = new KIconView(icon, iconPx, ink);
    box->column()->addWidget(view, 0, Qt::AlignCenter);
    return box;
}

QWidget *attPill(const QString &text, const QColor &fill, const QColor &ink, const QIcon &icon,
                 std::optional<QColor> border, bool bold)
{
    auto *box = new AttBox({fill, std::nullopt, false, border, 1, 999, std::nullopt});
    box->column()->setContentsMargins(8, 3, 8, 3);
    auto *h = new QHBoxLayout;
    h->setSpacing(KTheme::kSpaceXs);
    if (!icon.isNull())
        h->addWidget(new KIconView(icon, 12, ink));
    h->addWidget(attLabel(text, 12, bold ? QFont::Bold : QFont::DemiBold, ink, 1));
    box->column()->addLayout(h);
    // Keeps the pill at its hinted size instead of letting a layout stretch it across the row.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

QScrollArea *attPageScroll(const QString &name, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    // The body follows the viewport's width. As the horizontal bar is off, content that cannot get
    // narrow enough is cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

void attSetBody(QScrollArea *scroll, QWidget *body)
{
    // The position is read before the old body is taken out, because that changes the scroll
    // range.
    const int scrolled = scroll->verticalScrollBar()->value();
    if (QWidget *old = scroll->takeWidget()) {
        old->hide();
        // takeWidget hands ownership to the caller. Deletion is deferred because the swap may have
        // been started by a signal from a widget inside the old body.
        old->deleteLater();
    }
    scroll->setWidget(body);
    // The scroll bar limits the value to its range, so a shorter body ends up at its bottom.
    scroll->verticalScrollBar()->setValue(scrolled);
}

QLabel *attBarTitle(const QString &text)
{
    auto *title = new QLabel(text);
    title->setObjectName(QStringLiteral("page-title"));
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(attendance_type::kAttBarTitlePx);
    title->setFont(font);
    return title;
}

// The layout comes back through the reference parameter and belongs to the returned host, so it
// must not be used after the host is gone.
QWidget *attColumn(QVBoxLayout *&layout, int spacing)
{
    auto *host = new QWidget;
    layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return host;
}

QWidget *attFigureGrid(const QList<AttFigure> &figures)
{
    QList<QWidget *> tiles;
    for (const AttFigure &f : figures) {
        auto *tile = new KKpiTile(KIcons::named(f.icon, f.colour), f.label, f.value, f.colour);
        tile->setObjectName(f.key);
        tiles.append(tile);
    }
    return new KKpiGrid(tiles);
}

QWidget *attMonthBar(const QString &name, const QString &month, std::function<void()> previous,
                     std::function<void()> next, bool nextEnabled)
{
    // The name is captured by reference, which holds because the lambda runs only during this
    // call. The callback is moved into the connection, which outlives the call.
    auto arrow = [&name](const char *icon, const char *suffix, std::function<void()> run) {
        auto *button = new QToolButton;
        button->setObjectName(name + QLatin1String(suffix));
        button->setIcon(KIcons::named(QString::fromLatin1(icon), KTheme::kText));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        QObject::connect(button, &QToolButton::clicked, button, [run = std::move(run)] {
            // Calling an empty std::function throws, so a missing callback makes the arrow do
            // nothing.
            if (run)
                run();
        });
        return button;
    };
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(4, 2, 4, 2);
    QToolButton *prev = arrow("chevron_left", "-prev", std::move(previous));
    QToolButton *following = arrow("chevron_right", "-next", std::move(next));
    following->setEnabled(nextEnabled);
    auto *label =
        attLabel(month, attendance_type::kAttMonthBarLabelBoldPx, QFont::Bold, KTheme::kInk, 1);
    // A bar named "x" has the children "x-prev", "x-month" and "x-next", so two bars on one page
    // need different names.
    label->setObjectName(name + QLatin1String("-month"));
    label->setAlignment(Qt::AlignCenter);
    row->addWidget(prev);
    row->addWidget(label, 1);
    row->addWidget(following);
    return new KCard(content, QMargins(6, 4, 6, 4));
}

KAppBar *attAppBar(QWidget *page, const QString &name, const QString &title)
{
    auto *bar = new KAppBar(title, page);
    bar->setObjectName(name + QLatin1String("-bar"));
    bar->addLeading(kBackButton(page, name + QLatin1String("-back"), bar));
    return bar;
}

// Callers must check the column after the call. When busy is set the body already holds the
// loading view and the column comes back null, so the caller should return the content without
// adding to it.
QWidget *attPageBody(const QString &name, QVBoxLayout *&column, bool busy)
{
    QWidget *content = attColumn(column, 12);
    content->setObjectName(name);
    column->setContentsMargins(12, 12, 12, 12);
    if (busy) {
        column->addWidget(new KLoading);
        column->addStretch();
        column = nullptr;
    }
    return content;
}
