/*
 * Runs the dashboard screen: loads a snapshot, keeps it and shows one of three views, which are
 * access refused, first load, or the dashboard as a fixed wall or a scrolling page. A load ends in
 * `apply` or `failed`, which change the view through `rebuild` and, unless the answer was 401 or
 * 403, set the single-shot timer for the next load. The wall survives snapshots while `frameKey`
 * stays the same, and then only places whose signature changed are updated; the scrolling page is
 * built anew. `activeChanged` starts and stops polling, clock and animation as the screen or app
 * comes and goes.
 */
#include "screens/automation_board/dx_v2_screen.h"

#include "core/api_error.h"
#include "core/attempt.h"
#include "core/detach.h"
#include "core/session.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"
#include "ui/timers/app_lifecycle.h"
#include "ui/timers/screen_visibility.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace dx_v2_screen {

using namespace dx_palette;
using namespace std::chrono_literals;

// Breakpoints of the dashboard's arrangements.
constexpr int kWideSide = 22;
constexpr int kNarrowSide = 12;
// Used on the screen's width for the side margin but on the inner width for pairing panels: a
// screen 750 wide has the wide margin, yet its inner 750 - 44 = 706 puts the panels in one column.
constexpr int kSideBreak = 740;
// Width and height must both reach their limit for the wall; 1150 x 559 still scrolls.
constexpr int kFixedWidth = 1150;
constexpr int kFixedHeight = 560;
constexpr int kCompactBelow = 1500;
// Compared with the inner width, while `kCompactBelow` is compared with the screen's: with sides
// of 22 the tilt begins at a screen width of 1544.
constexpr int kTiltFrom = 1500;
constexpr int kNarrowTop = 740;
constexpr int kGap = 12;
// The minimum wins on the narrowest walls: at a screen width of 1150 the inner width is 1106,
// where the left share would be 243 and the right 265, so 250 and 280 are used.
constexpr int kLeftMin = 250;
constexpr int kRightMin = 280;
constexpr double kLeftShare = 0.22;
constexpr double kRightShare = 0.24;
constexpr double kTiltDegrees = 2.2;
constexpr std::chrono::milliseconds kClockPeriod = 1s;
constexpr std::chrono::milliseconds kAnimPeriod = 200ms;
constexpr std::chrono::milliseconds kMaxBackoff = 60s;
constexpr int kButtonHeight = 38;

/// A painted button that repaints as the pointer comes and goes (its look follows hover).
class HoverButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void enterEvent(QEnterEvent *e) override
    {
        // The look reads `underMouse()`, which does not itself cause a repaint.
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        update();
        QAbstractButton::leaveEvent(e);
    }
};

/// A painted button of the dashboard: outlined, rounded, its text in the light colour.
class Button final : public HoverButton {
public:
    Button(const QString &text, const QStringList &families, QWidget *parent = nullptr)
        : HoverButton(parent), m_style(dxTs(families, 12.5))
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    void setStrong(bool strong) { m_strong = strong; }
    [[nodiscard]] QSize sizeHint() const override
    {
        // 24 is the padding of 12 a side that `paintEvent` takes off again, and 2 is for the
        // outline.
        const QFontMetricsF fm(m_style.font);
        return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 24 + 2,
                     std::max(kButtonHeight, int(std::ceil(fm.height())) + 20));
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // May shrink to 80 wide, where `paintEvent` cuts the text with an ellipsis.
        return QSize(std::min(sizeHint().width(), 80), sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moved in by half a pixel, so the outline of one pixel lies on whole pixels and is not
        // cut at the edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor ground = QColor::fromRgba(kButton);
        if (isDown() || underMouse())
            ground = ground.lighter(140);
        p.setBrush(ground);
        p.setPen(QPen(QColor::fromRgba(hasFocus() ? kCyan : kLineStrong), 1));
        p.drawRoundedRect(r, 10, 10);
        p.setFont(m_style.font);
        p.setPen(m_style.color);
        const QRect inner = rect().adjusted(12, 0, -12, 0);
        p.drawText(inner, Qt::AlignCenter,
                   dxFit(QFontMetricsF(m_style.font), text(), inner.width()));
    }

private:
    DxStyle m_style;
    bool m_strong = false;
};

/// The back arrow of the top bar.
class BackButton final : public HoverButton {
public:
    explicit BackButton(QWidget *parent = nullptr) : HoverButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kButton));
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        QPen pen(QColor::fromRgba(kText), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const QPointF c = QRectF(rect()).center();
        // A shaft 14 long with two strokes from its left end, each 6 across and 6 up or down.
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() - 1, c.y() - 6));
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() - 1, c.y() + 6));
    }
};

/// The hub mark beside the title: a ring with spokes, glowing.
class HubIcon final : public QWidget {
public:
    explicit HubIcon(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(34, 34); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        QRadialGradient glow(c, 17);
        glow.setColorAt(0, withOpacity(kCyan, 0.35));
        glow.setColorAt(1, withOpacity(kCyan, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 17, 17);
        QPen pen(QColor::fromRgba(kCyan), 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 4, 4);
        // Six spokes at 30, 90, 150 degrees and on. A dot reaches 12 + 2.2 + 1 (half the pen) =
        // 15.2 from the centre, inside the 17 the widget has.
        for (int i = 0; i < 6; ++i) {
            const double a = qDegreesToRadians(60.0 * i + 30);
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(c + dir * 6, c + dir * 10);
            p.setBrush(QColor::fromRgba(kCyan));
            p.drawEllipse(c + dir * 12, 2.2, 2.2);
            p.setBrush(Qt::NoBrush);
        }
    }
};

/// A still spinner ring of the first load.
class Spinner final : public QWidget {
public:
    explicit Spinner(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(26, 26); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgba(kCyan), 2.4);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Angles are in sixteenths of a degree. From the top it runs 270 degrees clockwise, as the
        // span is negative, and leaves the upper left quarter open.
        p.drawArc(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 90 * 16, -270 * 16);
    }
};

/// Shows the screen's status on its pill (`dx_palette::statusPillIn`): the word "live" in the
/// state's colour, the age after it and the dot's blink. Called every second from the screen's
/// clock; the pill repaints when one of them changed, its face only when its look did.
void showStatus(KChipLabel &pill, const DxV2Screen &screen, const QStringList &families)
{
    const DxV2Screen::Status s = screen.status();
    const QString word = screen.t()("live");
    // The blink follows the parity of the clock's second: lit on even, dimmed on odd, and lit
    // throughout with reduced motion.
    const bool dimmed = !screen.reduced() && (screen.now() % 2) != 0;
    const QString colour = QColor::fromRgba(s.color).name();
    if (pill.property("color").toString() != colour)
        pill.setProperty("color", colour);
    if (pill.property("info").toString() != s.info)
        pill.setProperty("info", s.info);
    if (pill.property("word").toString() != word)
        pill.setProperty("word", word);
    if (pill.text() != word)
        pill.setText(word);
    pill.setTailText(s.info);
    pill.setStyle(dx_palette::statusPillIn(s.color, dimmed, families));
}

/// The Japan-time clock with the date line under it. Repainted every second.
class ClockView final : public QWidget {
public:
    ClockView(DxV2Screen *screen, bool narrow, const QStringList &fallback,
              QWidget *parent = nullptr)
        : QWidget(parent), m_screen(screen), m_narrow(narrow),
          m_clock(dxMono(fallback, narrow ? 22 : 27, kText, 600)),
          m_date(dxMono(fallback, automation_board_type::kTopDatePx, kMuted, 400))
    {
        m_clock.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
        setObjectName(QStringLiteral("dx2_clock"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Fills both texts, so the first size hint already counts the date.
        refresh();
    }
    void refresh()
    {
        const DxFmt f = m_screen->f();
        const QString clock = f.clock(m_screen->now());
        const QString date = f.date(m_screen->now()) + QStringLiteral(" · JST");
        // `startClock` can come within the second already shown; nothing repaints then.
        if (clock == m_clockText && date == m_dateText)
            return;
        // The date is monospaced, so its length tells whether its width changed. The clock's width
        // is reserved by `sizeHint` and needs no check.
        const bool resize = date.size() != m_dateText.size();
        if (clock != m_clockText) {
            m_clockText = clock;
            setProperty("text", m_clockText);
        }
        if (date != m_dateText) {
            // The date changes once a day: laid out once, drawn from its glyphs every second.
            m_dateText = date;
            m_dateLine.setText(m_dateText);
            m_dateLine.setTextFormat(Qt::PlainText);
            m_dateLine.prepare(QTransform(), m_date.font);
            setProperty("date", m_dateText);
        }
        setAccessibleName(m_clockText + u' ' + m_dateText);
        if (resize)
            updateGeometry();
        update();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF big(m_clock.font);
        const QFontMetricsF small(m_date.font);
        // The widest clock face, so that the bar does not move as the seconds pass.
        const double w = std::max(big.horizontalAdvance(QStringLiteral("00:00:00")),
                                  small.horizontalAdvance(m_dateText));
        return QSize(int(std::ceil(w)) + 8, int(std::ceil(big.height() + small.height())) + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The clock face from one glowing sprite per character, made once: a tick then costs a
        // few pixmap copies instead of stroking the glow again.
        double textWidth = 0;
        // The width is needed first because the wide bar aligns the face to the right. This pass
        // also makes any missing sprite, so the drawing loop below only looks sprites up and the
        // reference it holds stays valid.
        for (const QChar c : m_clockText)
            textWidth += spriteOf(c).advance;
        double x = m_narrow ? 0 : width() - textWidth;
        for (const QChar c : m_clockText) {
            const Sprite &sprite = spriteOf(c);
            // Whole pixels: a copy at a fractional place takes the raster engine's slow path.
            p.drawPixmap(QPoint(int(std::lround(x)) - kGlowPad, 0), sprite.pixmap);
            // The pen keeps its fraction and only the drawing place is rounded, so rounding errors
            // do not add up along the face.
            x += sprite.advance;
        }
        const double dateX = m_narrow ? 0 : width() - m_dateLine.size().width();
        p.setFont(m_date.font);
        p.setPen(m_date.color);
        // The line starts one clock-font height down, directly under the face.
        p.drawStaticText(QPointF(dateX, QFontMetricsF(m_clock.font).height()), m_dateLine);
    }

private:
    static constexpr int kGlowPad = 10;

    /// One character of the clock face, glow included, and how far it moves the pen.
    struct Sprite {
        QPixmap pixmap;
        double advance = 0;
    };

    // Makes a character's picture on its first use and keeps it for the view's life, so later
    // ticks that show the same character only copy it.
    const Sprite &spriteOf(QChar c)
    {
        auto it = m_sprites.find(c);
        if (it != m_sprites.end())
            return *it;
        const QFontMetricsF fm(m_clock.font);
        const qreal dpr = devicePixelRatioF();
        const double advance = fm.horizontalAdvance(c);
        // The pad on both sides gives the glow room; `paintEvent` draws the sprite the same pad
        // further left, which puts the glyph itself at the pen.
        const QSizeF size(advance + 2 * kGlowPad, fm.height());
        // Sized in device pixels: an advance of 16 at ratio 2 gives (16 + 20) * 2 = 72 across.
        QPixmap sprite((size * dpr).toSize());
        sprite.setDevicePixelRatio(dpr);
        sprite.fill(Qt::transparent);
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The glow goes down first and the glyph over it at the same baseline.
        dxGlowText(p, QPointF(kGlowPad, fm.ascent()), m_clock.font, QString(c),
                   withOpacity(kCyan, 0.35), 18);
        p.setFont(m_clock.font);
        p.setPen(m_clock.color);
        p.drawText(QPointF(kGlowPad, fm.ascent()), QString(c));
        // The painter must let go of the pixmap before the cache takes a copy of it.
        p.end();
        return *m_sprites.insert(c, Sprite{sprite, advance});
    }

    DxV2Screen *m_screen;
    bool m_narrow;
    QHash<QChar, Sprite> m_sprites;
    DxStyle m_clock;
    DxStyle m_date;
    QString m_clockText;
    QString m_dateText;
    QStaticText m_dateLine;
};

} // namespace dx_v2_screen

using namespace std::chrono_literals;

DxV2Screen::DxV2Screen(std::chrono::seconds poll, QWidget *parent) : KScreen(parent), m_poll(poll)
{
    setObjectName(QStringLiteral("DxV2Screen"));
    // `paintEvent` covers every asked pixel with the backdrop, so Qt need not clear the ground
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The dashboard shows its own states (offline, forbidden, back-off) in its own views.
    loadCycle().setHostShowsFailure(true);
    m_now = DxFmt::nowS();
    m_pollTimer = KTimers::make(this);
    // Single-shot, because each load decides the delay to the next one: the plain period after a
    // success, a longer one after failures.
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &KTimer::timeout, this, &DxV2Screen::requestLoad);
    m_clockTimer = KTimers::make(this);
    m_clockTimer->setInterval(dx_v2_screen::kClockPeriod);
    connect(m_clockTimer, &KTimer::timeout, this, [this] {
        // Guards against a tick that arrives when the screen is no longer active.
        if (active())
            clockTick();
    });
    m_animTimer = KTimers::make(this);
    m_animTimer->setInterval(dx_v2_screen::kAnimPeriod);
    connect(m_animTimer, &KTimer::timeout, this, [this] {
        // Runs 0 to 7 and round again, one cycle in 8 * 200 ms = 1.6 s.
        m_tick = (m_tick + 1) % 8;
        Q_EMIT tickChanged(m_tick);
    });
    m_visibility = KScreenVisibility::of(this);
    // The starting state is read here; the signal below only brings later changes.
    m_tickerOn = m_visibility->isVisible();
    connect(m_visibility, &KScreenVisibility::visibilityChanged, this, &DxV2Screen::setTickerOn);
    m_lifecycle = new KAppLifecycle(this);
    m_appOn = m_lifecycle->isActive();
    connect(m_lifecycle, &KAppLifecycle::activeChanged, this, &DxV2Screen::setAppOn);
    // Server texts belong to one language: another language shows built-in texts or keys at
    // once, until a snapshot brings its own table.
    connect(&KSession::instance(), &KSession::langChanged, this, [this] {
        // The language is part of `frameKey`, so the wall is built whole. `t()` stops using the
        // former table at once, and the next load asks for a new one.
        m_built = false;
        rebuild();
    });
    rebuild();
}

DxV2Screen::~DxV2Screen() = default;

// Depends on nothing but its arguments. A screen of 1300 x 800 gets sides of 22, the wall, the
// compact form (1300 < 1500), an inner width of 1256, no tilt and the one-row top bar.
DxV2Screen::Layout DxV2Screen::layoutFor(QSize size, bool reduced)
{
    using namespace dx_v2_screen;
    Layout l;
    l.side = size.width() >= kSideBreak ? kWideSide : kNarrowSide;
    l.fixed = size.width() >= kFixedWidth && size.height() >= kFixedHeight;
    l.compact = l.fixed && size.width() < kCompactBelow;
    // Held at 0 for a screen narrower than its two margins.
    l.width = std::max(0, size.width() - 2 * l.side);
    l.tilt = l.fixed && l.width >= kTiltFrom && !reduced;
    l.narrowTop = l.width < kNarrowTop;
    return l;
}

DxV2Screen::Status DxV2Screen::statusOf(qint64 now, qint64 generatedAt, int fails, const DxFmt &f)
{
    using namespace dx_palette;
    Status s;
    // Without a snapshot there is no age; 0 keeps both tests below from seeing a huge one.
    const qint64 age = generatedAt > 0 ? now - generatedAt : 0;
    // A failed load does not show as offline while the snapshot is at most 30 s old: at 20 s with
    // one failure the pill stays green, at 31 s it turns red. With no snapshot the first failure
    // is enough.
    s.offline = fails >= 1 && (age > 30 || generatedAt == 0);
    // Loads succeed but the data itself is old. With any failure counted this stays false, and
    // `offline` decides alone.
    s.stale = fails == 0 && age > 45;
    s.color = s.offline ? kRed : s.stale ? kAmber : kGreen;
    const DxText t = f.texts();
    if (s.offline)
        s.info = t("offline");
    else if (generatedAt != 0)
        s.info = t("updated_ago", {{QStringLiteral("t"), kjson::jstr(f.dur(age))}});
    else
        s.info = t("loading");
    return s;
}

DxV2Screen::Status DxV2Screen::status() const
{
    return statusOf(m_now, m_generatedAt, m_fails, f());
}

QString DxV2Screen::lang() const
{
    return dxLang(KSession::instance().lang());
}

DxText DxV2Screen::t() const
{
    const QString l = lang();
    // The server's table is used only while it belongs to the language now shown.
    return DxText::sharing(l, m_textsLang == l ? m_texts : nullptr);
}

QStringList DxV2Screen::fb() const
{
    return KTheme::fallbackFor(KSession::instance().lang());
}

QStringList DxV2Screen::families() const
{
    return KTheme::families(KSession::instance().lang());
}

bool DxV2Screen::reduced() const
{
    return !KMotion::enabled();
}

QString DxV2Screen::footerText() const
{
    // During `apply` the render time is still that of an earlier frame, as the new frame ends only
    // after this text is made.
    const qint64 api = m_page ? m_page->buildMs : 0;
    return t()("foot") + QStringLiteral(" · render ") + QString::number(m_renderMs) +
           QStringLiteral(" ms · API ") + QString::number(api) + QStringLiteral(" ms");
}

// `m_filling` is set only while `fill` builds a slot. At other times it is null, and the card gets
// its parent from the layout it is added to.
DxPanel *DxV2Screen::panel(QWidget *child, const QString &key, const DxPanelHead &head)
{
    // On the wall the card is made in the place it fills (see `fill`).
    return new DxPanel(child, key, head, m_layout.fixed, m_scrolls, families(), m_filling);
}

void DxV2Screen::setCronsAll(bool all)
{
    if (all == m_cronsAll)
        return;
    m_cronsAll = all;
    // Asked before the rebuild, which may replace the toggle and so lose the focus.
    const bool hadFocus = focusWidget() && focusWidget()->objectName() == u"dx2_crons_toggle";
    rebuild();
    if (hadFocus && m_content) {
        // Looked up by name in the new content; `fill` strips the names from a replaced panel, so
        // the former toggle is not found.
        if (auto *toggle = m_content->findChild<QWidget *>(QStringLiteral("dx2_crons_toggle")))
            toggle->setFocus(Qt::OtherFocusReason);
    }
}

// The common way in for the poll timer, the keys, a tab change and the retry button. A request
// during a running load is dropped, and once access is refused none of these starts a load.
void DxV2Screen::requestLoad()
{
    if (m_forbidden || loadCycle().isLoading())
        return;
    reload();
}

void DxV2Screen::reloadOnTabFocus()
{
    requestLoad();
}

void DxV2Screen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 ||
        (event->key() == Qt::Key_R && event->modifiers().testFlag(Qt::ControlModifier))) {
        requestLoad();
        event->accept();
        return;
    }
    KScreen::keyPressEvent(event);
}

QCoro::Task<void> DxV2Screen::load(KLoadTicket ticket)
{
    // Held across the wait, since the language may change meanwhile: the texts that arrive are
    // stored under the language they were asked for.
    const QString lang = this->lang();
    // True on the first load and after a change of language; otherwise the table already held is
    // kept and not fetched again.
    const bool withTexts = m_textsLang != lang;
    try {
        QCoro::Task<DxV2Page> call = fetchDxV2Snapshot(withTexts);
        DxV2Page page = co_await std::move(call);
        // Must come before any use of the screen's state, because the answer may belong to a load
        // no longer wanted.
        if (!ticket)
            co_return;
        apply(std::move(page), lang);
    } catch (...) {
        // An outdated load is passed on without `failed`, so it neither counts as a failure nor
        // changes the view.
        if (!ticket)
            throw;
        failed(std::current_exception());
        // Thrown on after it is recorded, so the load cycle learns of the failure too.
        throw;
    }
}

void DxV2Screen::apply(DxV2Page page, const QString &lang)
{
    // Started before the flow and the widgets are made, so the render time covers them; the next
    // `paintEvent` sees `m_measuring` and arranges the end.
    m_renderWatch.start();
    m_measuring = true;
    // An answer without texts leaves the held table as it is.
    if (page.texts) {
        // The same table again keeps the panels built with it.
        if (m_textsLang != lang || !m_texts || *page.texts != *m_texts) {
            // The version is part of `frameKey`: a new table makes the whole wall be built again.
            ++m_textsVersion;
            m_texts = std::make_shared<const kjson::Object>(*page.texts);
        }
        m_textsLang = lang;
    }
    m_generatedAt = page.generatedAt;
    m_page = std::move(page);
    // A success clears every trace of earlier failures before the view is built, so the pill and
    // the choice of view follow the new state.
    m_fails = 0;
    m_error = nullptr;
    m_forbidden = false;
    // Needs both the page in its final place and the new table, since it reads `m_page` and `t()`.
    m_flow = DxFlow::build(*m_page, t(), r());
    // Raised before the rebuild and announced after it, so listeners find the new view in place.
    ++m_rev;
    m_built = false;
    rebuild();
    Q_EMIT revChanged(m_rev);
    syncAnim();
    // Counted from the end of this load, so a slow answer never makes two loads overlap.
    schedule(m_poll);
}

// Has listeners read the screen's state again without a new snapshot, as when a task log arrives.
// A render measure still waiting for its frame is dropped by the changed number.
void DxV2Screen::bumpRev()
{
    ++m_rev;
    Q_EMIT revChanged(m_rev);
}

void DxV2Screen::openDetail(const QString &id)
{
    using area::automation_board::DxDrawer;
    // Details come from the snapshot, so before the first one nothing opens.
    if (!m_page)
        return;
    const area::automation_board::DxDetailId detail = area::automation_board::DxDetailId::parse(id);
    // Begun before the drawer is made, so the log's state is already set when the drawer exists.
    if (detail.kind == u"task")
        fetchTaskLog(detail.key);
    auto *drawer = new DxDrawer(*this, detail.kind, detail.key);
    KOverlayOptions options;
    options.scrimOpacity = DxDrawer::kScrim;
    options.scrimAccessibleName = t()("close");
    options.objectName = QStringLiteral("dx2_drawer");
    options.surface = QColor::fromRgba(dx_palette::kDrawer);
    KOverlayHost *host = KOverlayHost::of(this);
    // The window's width decides between side panel and sheet, not the screen's, which may be only
    // a part of it.
    const int windowWidth = window() ? window()->width() : width();
    if (windowWidth >= DxDrawer::kSideFrom) {
        options.width = DxDrawer::kSideWidth;
        options.radius = 0;
        kDetach(host->showSidePanel(drawer, options), QStringLiteral("the dashboard's drawer"));
    } else {
        options.heightFactor = DxDrawer::kSheetHeight;
        options.maxHeightFactor = DxDrawer::kSheetHeight;
        options.radius = DxDrawer::kSheetRadius;
        kDetach(host->showSheet(drawer, options), QStringLiteral("the dashboard's drawer"));
    }
}

// Each task has its own side ticket, so logs of different tasks load side by side while a newer
// fetch of one task replaces the earlier.
void DxV2Screen::fetchTaskLog(const QString &name)
{
    m_taskLogs.begin(name);
    kDetach(runTaskLog(loadCycle().side(QStringLiteral("task:") + name), name),
            QStringLiteral("a task log of the dashboard"));
}

// The name is taken by value: the coroutine goes on after the caller's string may be gone.
QCoro::Task<void> DxV2Screen::runTaskLog(KLoadTicket ticket, QString name)
{
    QCoro::Task<area::automation_board::DxTaskLogPage> call =
        area::automation_board::fetchDxTaskLog(name);
    KOutcome<area::automation_board::DxTaskLogPage> answer = co_await kAttempt(std::move(call));
    // A closed screen, or a newer fetch of the same task: this answer is not wanted. (The log
    // does not depend on the language, so a language change keeps it.)
    if (!ticket.newest())
        co_return;
    // `kAttempt` gives the failure as a value, so it ends in the task's log entry and does not
    // touch the snapshot's failure count.
    if (answer)
        m_taskLogs.finish(name, std::move(answer.value().log), std::move(answer.value().task));
    else
        m_taskLogs.fail(name);
    // Reached on success and failure alike, so an open view leaves its waiting state in both
    // cases.
    bumpRev();
}

void DxV2Screen::failed(std::exception_ptr error)
{
    // Thrown again only to sort it by type; anything other than the two statuses handled here
    // counts as an ordinary failure below.
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        // Access refused ends polling: the timers stop, and returning here skips `schedule`.
        if (e.status() == 403) {
            m_forbidden = true;
            m_forbiddenCode = e.code();
            m_pollTimer->stop();
            m_animTimer->stop();
            m_built = false;
            rebuild();
            return;
        }
        // A 401 leaves the failure count, the view and the poll timer as they are.
        if (e.status() == 401)
            return;
    } catch (...) {
    }
    ++m_fails;
    m_error = error;
    // The wait doubles with each failure up to a minute: a period of 10 s gives 20, 40, then 60
    // instead of 80. The shift stops at 16, so a long outage cannot overflow the number.
    const auto doubled = std::chrono::milliseconds(m_poll) * (qint64(1) << std::min(m_fails, 16));
    schedule(std::min<std::chrono::milliseconds>(doubled, dx_v2_screen::kMaxBackoff));
    // With nothing to show, the first-load view changes to its offline form. With a snapshot the
    // dashboard stays up and only the pill tells of the failure.
    if (!m_page) {
        m_built = false;
        rebuild();
    } else {
        refreshTopBar();
    }
}

// Replaces any waiting poll. While the screen is inactive none is set; `activeChanged` asks for a
// load on return.
void DxV2Screen::schedule(std::chrono::milliseconds delay)
{
    m_pollTimer->stop();
    if (active() && !m_forbidden)
        m_pollTimer->start(delay);
}

// Called when the snapshot or the active state changes. The timer runs only when something in the
// flow is live, and a running one is not started again, so its rhythm holds.
void DxV2Screen::syncAnim()
{
    const bool wanted = active() && !reduced() && m_flow && m_flow->anyLive();
    if (wanted && !m_animTimer->isActive())
        m_animTimer->start();
    else if (!wanted)
        m_animTimer->stop();
}

// The time shown may be long past after a pause, so it is brought up to date at once and a full
// period starts from here.
void DxV2Screen::startClock()
{
    m_clockTimer->stop();
    m_now = DxFmt::nowS();
    refreshTopBar();
    Q_EMIT nowChanged(m_now);
    m_clockTimer->start();
}

void DxV2Screen::clockTick()
{
    // Read from the system each time, not counted up, so late or missed ticks cause no drift.
    m_now = DxFmt::nowS();
    refreshTopBar();
    Q_EMIT nowChanged(m_now);
}

void DxV2Screen::refreshTopBar()
{
    // The cast holds because `buildTop` stores a `KChipLabel` here and a `ClockView` in `m_clock`;
    // both are checked for null, as a view without a top bar may be showing.
    if (auto *pill = static_cast<KChipLabel *>(m_pill.data()))
        dx_v2_screen::showStatus(*pill, *this, *pill->chipStyle().families);
    if (auto *clock = static_cast<dx_v2_screen::ClockView *>(m_clock.data()))
        clock->refresh();
}

void DxV2Screen::setTickerOn(bool on)
{
    if (on == m_tickerOn)
        return;
    m_tickerOn = on;
    activeChanged();
}

void DxV2Screen::setAppOn(bool on)
{
    if (on == m_appOn)
        return;
    m_appOn = on;
    activeChanged();
}

// On return the clock is set first, so the pill shows the true age, then a load is asked for
// without waiting for the poll. On leaving, a load already running goes on; its `schedule` then
// sets no timer.
void DxV2Screen::activeChanged()
{
    if (active()) {
        startClock();
        if (!m_forbidden)
            requestLoad();
        syncAnim();
        return;
    }
    m_pollTimer->stop();
    m_clockTimer->stop();
    m_animTimer->stop();
}

// False also for a screen that stands inside the bottom page, since popping would not close it,
// however many pages lie above.
bool DxV2Screen::canPop() const
{
    const KNavigator *nav = KNavigator::of(this);
    return nav && nav->depth() > 1 && nav->pageAt(0) != this &&
           !(nav->pageAt(0) && nav->pageAt(0)->isAncestorOf(this));
}

void DxV2Screen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    m_backdrop = QPixmap();
    relayout();
}

// Rebuilds only when the arrangement changes. A mere change of width adjusts the columns and the
// geometry here; but the width is in `frameKey`, so the next `rebuild` makes the wall anew with
// slots built for that width.
void DxV2Screen::relayout()
{
    const Layout next = layoutFor(size(), reduced());
    if (next != m_layout) {
        const bool rebuildNeeded = next.fixed != m_layout.fixed ||
                                   next.compact != m_layout.compact || next.tilt != m_layout.tilt ||
                                   next.narrowTop != m_layout.narrowTop ||
                                   next.side != m_layout.side;
        m_layout = next;
        if (rebuildNeeded)
            m_built = false;
    }
    if (!m_built) {
        rebuild();
        return;
    }
    using namespace dx_v2_screen;
    // On the wall the same formula as in `buildGridFixed`; the two must stay alike, or the columns
    // would jump at the next build.
    if (m_leftColumn)
        m_leftColumn->setFixedWidth(std::max(int(kLeftShare * m_layout.width), kLeftMin));
    if (m_rightColumn)
        m_rightColumn->setFixedWidth(std::max(int(kRightShare * m_layout.width), kRightMin));
    if (m_content)
        m_content->setGeometry(rect());
}

void DxV2Screen::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    // Comparing device pixels also catches a move to a display of another pixel ratio, where the
    // widget's size stays the same.
    if (m_backdrop.isNull() || m_backdrop.size() != size() * dpr) {
        m_backdrop = QPixmap(size() * dpr);
        m_backdrop.setDevicePixelRatio(dpr);
        QPainter bp(&m_backdrop);
        DxBackgroundPainter::paint(bp, QSizeF(size()));
    }
    QPainter p(this);
    QRegion region = event->region();
    // The clip is folded into the region before it is switched off, so nothing outside it is
    // painted.
    if (p.hasClipping())
        region &= p.clipRegion();
    // Only the asked rectangles, unclipped: a clipped full-size copy would hand every row to
    // the raster engine's thread pool.
    p.setClipping(false);
    // The source is in device pixels: at ratio 2 the rectangle at (10, 20) of 100 x 50 reads (20,
    // 40) of 200 x 100.
    for (const QRect &r : region)
        p.drawPixmap(r, m_backdrop,
                     QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toRect());
    if (m_measuring) {
        // The children paint after this and the window is flushed after them: the frame
        // ends when the event loop next turns.
        m_measuring = false;
        QMetaObject::invokeMethod(
            this,
            [this, rev = m_rev] {
                // A later snapshot has restarted the watch, or `bumpRev` raised the number, so
                // this frame's time would not belong to the revision.
                if (rev != m_rev)
                    return;
                m_renderMs = m_renderWatch.elapsed();
                m_renderedRev = rev;
            },
            Qt::QueuedConnection);
    }
}

// Takes one of three ways: refresh the standing wall in place, build a new wall, or build one of
// the other views. The layout is worked out again first, as callers other than `relayout` come
// here too.
void DxV2Screen::rebuild()
{
    m_layout = layoutFor(size(), reduced());
    const bool wall = !m_forbidden && m_page && m_layout.fixed;
    // `m_places` is filled only by the wall and cleared on every other way, so this also tells
    // that `m_content` is a wall.
    if (wall && m_content && !m_places.isEmpty() && m_frameKey == frameKey()) {
        refreshPlaces();
        m_built = true;
        // Only what changed repaints; the footer always does, so the frame that ends the
        // snapshot's measure comes.
        if (m_footer)
            m_footer->update();
        else
            update();
        return;
    }
    // Cleared before building, because `place` appends and the former holders go with the former
    // view.
    m_places.clear();
    m_frameKey.clear();
    m_footer = nullptr;
    QWidget *next = nullptr;
    if (wall) {
        // The wall is built into a view already on the screen, each widget made in its
        // parent: a finished subtree moved under a styled parent would be restyled whole.
        next = new QWidget(this);
        next->setGeometry(rect());
        buildWall(next);
        m_frameKey = frameKey();
    } else {
        // Refused access wins over a missing snapshot; only then does the page decide.
        next = m_forbidden ? buildForbidden() : !m_page ? buildFirstLoad() : buildDashboard();
        next->setParent(this);
        next->setGeometry(rect());
    }
    // Deleted at a later turn of the event loop, since the call may come from a button inside this
    // very view.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    // A child made under a parent already shown stays hidden until it is shown itself.
    next->show();
    m_built = true;
    update();
}

// Holds what the whole wall depends on, as opposed to one slot's content, which has its own
// signature. Whatever `buildWall` or `buildTop` reads besides must be added here, or a refresh
// would keep an outdated frame.
QByteArray DxV2Screen::frameKey() const
{
    QByteArray key = lang().toLatin1();
    // The separator keeps neighbours apart: 1 then 12 does not read like 11 then 2.
    for (const int n :
         {m_textsVersion, m_layout.side, m_layout.width, int(m_layout.fixed), int(m_layout.compact),
          int(m_layout.tilt), int(m_layout.narrowTop), int(canPop()), int(reduced())})
        key += '|' + QByteArray::number(n);
    key += '|' + families().join(u',').toUtf8();
    return key;
}

// Makes an empty holder and notes it; the panel comes later through `fill`, which can then swap it
// without touching the layout around the holder.
QWidget *DxV2Screen::place(DxSlot slot, const DxSlotArgs &args, bool keepsShare, QWidget *parent)
{
    Place p;
    p.slot = slot;
    p.args = args;
    p.keepsShare = keepsShare;
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    p.holder = holder;
    m_places.append(p);
    return holder;
}

void DxV2Screen::fill(Place &p)
{
    // Taken for the state this build shows; `refreshPlaces` compares against it.
    p.signature = dxSlotSignature(p.slot, *this, p.args);
    if (QWidget *old = p.panel) {
        // The former panel may be the sender of what brought this (the jobs' toggle): it goes
        // at the next turn, hidden and nameless so that a search finds only the new one.
        old->hide();
        p.holder->layout()->removeWidget(old);
        old->setObjectName(QString());
        for (QObject *child : old->findChildren<QObject *>())
            child->setObjectName(QString());
        old->deleteLater();
    }
    // Makes `panel` create the card directly in this holder; reset right after, so cards built
    // elsewhere do not land here.
    m_filling = p.holder;
    QWidget *panel = dxBuildSlot(p.slot, *this, p.args);
    m_filling = nullptr;
    // A slot with nothing to show still holds its share of the column, under the slot's own name,
    // so its neighbours do not grow.
    if (!panel && p.keepsShare) {
        panel = new QWidget;
        panel->setObjectName(dxSlotKey(p.slot));
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    p.panel = panel;
    // A strip without a panel hides its holder and takes no height.
    p.holder->setVisible(panel != nullptr || p.keepsShare);
    if (!panel)
        return;
    p.holder->layout()->addWidget(panel);
    // A layout would show a widget added to a shown parent only at the next turn of the event
    // loop: the new panel is in the very next frame.
    if (p.holder->isVisible())
        panel->show();
    // The column lays out the holder, or the tilt around it, and not the panel, so both take over
    // how the panel wants to grow.
    p.holder->setSizePolicy(panel->sizePolicy());
    if (p.tilt)
        p.tilt->setSizePolicy(panel->sizePolicy());
}

void DxV2Screen::refreshPlaces()
{
    for (Place &p : m_places) {
        QByteArray signature = dxSlotSignature(p.slot, *this, p.args);
        if (signature == p.signature)
            continue;
        // Updating in place is tried first. The signature is stored only when that worked; `fill`
        // notes its own.
        if (dxRefreshSlot(p.slot, p.panel, *this))
            p.signature = std::move(signature);
        else
            fill(p);
    }
    if (m_footer)
        m_footer->setText(footerText());
    refreshTopBar();
}

QWidget *DxV2Screen::buildForbidden()
{
    using namespace dx_palette;
    const DxText text = t();
    const QStringList fam = families();
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("dx2_forbidden"));
    auto *outer = new QVBoxLayout(view);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *card =
        new DxPanel(nullptr, QStringLiteral("dx2_forbidden-card"), {}, false, m_scrolls, fam);
    // The forbidden card: its own padding and a stronger border are drawn by its layout.
    delete card->layout();
    card->setMaximumWidth(520);
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // A widget holds one layout at a time, so this takes effect only because the card's own was
    // deleted above.
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(32, 28, 32, 24);
    col->setSpacing(0);
    auto *title = dxWrap(text("forbidden_title"),
                         dxTs(fam, automation_board_type::kForbiddenTitlePx, kText, 0, 700));
    title->setObjectName(QStringLiteral("dx2_forbidden-title"));
    col->addWidget(title);
    col->addSpacing(8);
    auto *body =
        dxWrap(text("forbidden_text"), dxTs(fam, automation_board_type::kForbiddenTextPx, kMuted));
    body->setObjectName(QStringLiteral("dx2_forbidden-text"));
    col->addWidget(body);
    if (!m_forbiddenCode.isEmpty()) {
        col->addSpacing(6);
        auto *code = new DxLine(u'(' + m_forbiddenCode + u')', dxMono(fb(), 11, kDim, 400));
        code->setObjectName(QStringLiteral("dx2_forbidden-code"));
        col->addWidget(code);
    }
    if (canPop()) {
        col->addSpacing(16);
        auto *close = new dx_v2_screen::Button(text("close"), fam);
        close->setObjectName(QStringLiteral("dx2_close"));
        connect(close, &QAbstractButton::clicked, this, [this] {
            if (KNavigator *nav = KNavigator::of(this))
                nav->pop();
        });
        col->addWidget(close, 0, Qt::AlignLeft);
    }
    // The 40 are the outer margins of 20 a side. A screen 400 wide gives 360; from 560 on it is
    // 520, equal to the maximum, so the card's width is then fixed.
    card->setMinimumWidth(std::min(520, std::max(0, width() - 40)));
    row->addWidget(card);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    return view;
}

QWidget *DxV2Screen::buildFirstLoad()
{
    using namespace dx_palette;
    const DxText text = t();
    const QStringList fam = families();
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("dx2_first"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(m_layout.side, 0, m_layout.side, 0);
    layout->setSpacing(0);
    // Before a snapshot the bar lays out as it would at 1000 wide.
    layout->addWidget(buildTop(1000, m_layout.width < dx_v2_screen::kNarrowTop));
    layout->addStretch(1);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(10);
    // `m_error` is set by a failed load and cleared by a success, so this view changes from
    // waiting to offline with each rebuild.
    if (!m_error) {
        auto *spinner = new dx_v2_screen::Spinner;
        spinner->setObjectName(QStringLiteral("dx2_spinner"));
        middle->addWidget(spinner, 0, Qt::AlignHCenter);
        auto *line =
            new DxLine(text("loading"), dxTs(fam, automation_board_type::kLoadingPx, kMuted));
        line->setObjectName(QStringLiteral("dx2_loading"));
        line->setAlignment(Qt::AlignCenter);
        middle->addWidget(line, 0, Qt::AlignHCenter);
    } else {
        auto *line =
            new DxLine(text("offline"), dxTs(fam, automation_board_type::kOfflinePx, kAmber));
        line->setObjectName(QStringLiteral("dx2_offline"));
        line->setAlignment(Qt::AlignCenter);
        middle->addWidget(line, 0, Qt::AlignHCenter);
        auto *retry = new dx_v2_screen::Button(text("retry"), fam);
        retry->setObjectName(QStringLiteral("dx2_retry"));
        // Goes through `requestLoad`, so repeated clicks during a running load start nothing more.
        connect(retry, &QAbstractButton::clicked, this, &DxV2Screen::requestLoad);
        middle->addWidget(retry, 0, Qt::AlignHCenter);
    }
    layout->addLayout(middle);
    layout->addStretch(1);
    return view;
}

QWidget *DxV2Screen::buildTop(int width, bool narrow)
{
    using namespace dx_palette;
    Q_UNUSED(width);
    const DxText text = t();
    const QStringList fam = families();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("dx2_top"));
    bar->setProperty("narrow", narrow);
    // Title block.
    auto *titleBlock = new QWidget;
    auto *tb = new QHBoxLayout(titleBlock);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->setSpacing(0);
    if (canPop()) {
        auto *back = new dx_v2_screen::BackButton;
        back->setObjectName(QStringLiteral("dx2_back"));
        back->setToolTip(S::t(QStringLiteral("dx2_back")).toHtmlEscaped());
        connect(back, &QAbstractButton::clicked, this, [this] {
            if (KNavigator *nav = KNavigator::of(this))
                nav->pop();
        });
        tb->addWidget(back);
        tb->addSpacing(6);
    }
    tb->addWidget(new dx_v2_screen::HubIcon);
    tb->addSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new DxLine(text("title"), dxTs(fam, narrow ? 17 : 20, kText, 0.6, 700));
    title->setObjectName(QStringLiteral("dx2_title"));
    titles->addWidget(title);
    // The compact wall leaves the subtitle out to save height.
    if (!m_layout.compact) {
        auto *sub = new DxRuns(
            {{text("subtitle") + QStringLiteral(" · "),
              dxTs(fam, automation_board_type::kSubtitlePx, kMuted)},
             {text("readonly"), dxTs(fam, automation_board_type::kReadOnlyPx, kAmber, 0, 600)}});
        sub->setObjectName(QStringLiteral("dx2_subtitle"));
        titles->addWidget(sub);
    }
    tb->addLayout(titles, 1);

    // The green is only a start value; `showStatus` puts the true state on the pill before it is
    // seen.
    auto *pill = new KChipLabel(text("live"), statusPillIn(kGreen, false, fam));
    pill->setObjectName(QStringLiteral("dx2_status"));
    pill->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    dx_v2_screen::showStatus(*pill, *this, fam);
    // Kept so that the clock tick can update the pill without a rebuild.
    m_pill = pill;
    auto *clock = new dx_v2_screen::ClockView(this, narrow, fb());
    m_clock = clock;
    dx_v2_screen::Button *office = nullptr;
    if (m_page) {
        office = new dx_v2_screen::Button(text("office"), fam);
        office->setObjectName(QStringLiteral("dx2_office"));
        connect(office, &QAbstractButton::clicked, this, [] {
            QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("office"));
        });
    }
    auto *outer = new QVBoxLayout(bar);
    outer->setContentsMargins(0, 12, 0, 10);
    outer->setSpacing(0);
    // Wide: one row in which the title takes the spare width. Narrow: title, clock, then pill and
    // button below one another.
    if (!narrow) {
        auto *row = new QHBoxLayout;
        row->setSpacing(18);
        row->addWidget(titleBlock, 1);
        row->addWidget(pill, 0, Qt::AlignVCenter);
        row->addWidget(clock, 0, Qt::AlignVCenter);
        if (office)
            row->addWidget(office, 0, Qt::AlignVCenter);
        outer->addLayout(row);
    } else {
        outer->addWidget(titleBlock);
        outer->addSpacing(10);
        outer->addWidget(clock, 0, Qt::AlignLeft);
        outer->addSpacing(8);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        pill->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(pill, 1);
        if (office)
            row->addWidget(office, 0);
        else
            row->addStretch(0);
        outer->addLayout(row);
    }
    return bar;
}

QWidget *DxV2Screen::slotOrSpace(DxSlot slot, const DxSlotArgs &args)
{
    if (QWidget *w = dxBuildSlot(slot, *this, args))
        return w;
    auto *space = new QWidget;
    space->setObjectName(dxSlotKey(slot));
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return space;
}

void DxV2Screen::buildGridFixed(QWidget *grid, int w, bool tilt)
{
    using namespace dx_v2_screen;
    const DxSlotArgs args{w, true};
    grid->setObjectName(QStringLiteral("dx2_grid"));
    auto *row = new QHBoxLayout(grid);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    // A column whose places take shares of its height; a place may stand in a tilt.
    const auto column = [&](const char *name, int width,
                            const QList<std::tuple<DxSlot, int, int>> &rows) {
        auto *box = new QWidget(grid);
        box->setObjectName(QLatin1String(name));
        // A width of 0 marks the middle column, which takes what the fixed ones leave.
        if (width > 0)
            box->setFixedWidth(width);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kGap);
        // Each row is a slot, its share of the height and its turn. Shares of 2, 1 and 1 give the
        // first place about half the column.
        for (const auto &[slot, share, turn] : rows) {
            if (turn == 0) {
                layout->addWidget(place(slot, args, true, box), share);
                continue;
            }
            // The tilt is made first, its place in it.
            auto *holder = new QWidget;
            auto *holderLayout = new QVBoxLayout(holder);
            holderLayout->setContentsMargins(0, 0, 0, 0);
            holderLayout->setSpacing(0);
            auto *tilted = new DxTilt(holder,
                                      turn > 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter,
                                      tilt, turn > 0 ? kTiltDegrees : -kTiltDegrees, box);
            // Done by hand and not through `place`, because the tilt, not the holder, goes into
            // the column, and `fill` needs both.
            Place p;
            p.slot = slot;
            p.args = args;
            p.holder = holder;
            p.tilt = tilted;
            m_places.append(p);
            layout->addWidget(tilted, share);
        }
        row->addWidget(box, width > 0 ? 0 : 1);
        return box;
    };
    // An inner width of 1256 gives 276 on the left and 301 on the right, which leaves 1256 - 577 -
    // 2 * 12 = 655 for the middle.
    m_leftColumn = column("dx2_col_left", std::max(int(kLeftShare * w), kLeftMin),
                          {{DxSlot::Accounts, 2, 1}, {DxSlot::Engines, 2, 0}});
    column("dx2_col_middle", 0,
           {{DxSlot::Flow, 2, 0}, {DxSlot::Machines, 1, 0}, {DxSlot::Crons, 1, 0}});
    m_rightColumn = column("dx2_col_right", std::max(int(kRightShare * w), kRightMin),
                           {{DxSlot::Now, 3, -1}, {DxSlot::Resolver, 1, 0}});
}

QWidget *DxV2Screen::buildGrid(int w)
{
    using namespace dx_v2_screen;
    const DxSlotArgs args{w, false};
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("dx2_grid"));
    auto *col = new QVBoxLayout(grid);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(kGap);
    const auto add = [col](QWidget *panel) {
        // A slot without content gives no widget, and skipping it leaves no double gap.
        if (panel)
            col->addWidget(panel);
    };
    if (w >= kSideBreak) {
        const auto pair = [&](DxSlot a, DxSlot b) {
            QWidget *pa = dxBuildSlot(a, *this, args);
            QWidget *pb = dxBuildSlot(b, *this, args);
            // A pair with nothing to show takes no row. If only one is missing, an empty cell
            // holds its half, so the other keeps its width.
            if (!pa && !pb)
                return;
            auto *box = new QWidget;
            auto *row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(kGap);
            for (QWidget *p : {pa, pb}) {
                QWidget *cell = p ? p : new QWidget;
                row->addWidget(cell, 1, Qt::AlignTop);
            }
            col->addWidget(box);
        };
        add(dxBuildSlot(DxSlot::Flow, *this, args));
        pair(DxSlot::Accounts, DxSlot::Now);
        pair(DxSlot::Engines, DxSlot::Machines);
        add(dxBuildSlot(DxSlot::Resolver, *this, args));
        add(dxBuildSlot(DxSlot::Crons, *this, args));
    } else {
        for (const DxSlot s : {DxSlot::Flow, DxSlot::Accounts, DxSlot::Now, DxSlot::Engines,
                               DxSlot::Machines, DxSlot::Resolver, DxSlot::Crons})
            add(dxBuildSlot(s, *this, args));
    }
    return grid;
}

void DxV2Screen::buildWall(QWidget *view)
{
    using namespace dx_palette;
    const int w = m_layout.width;
    m_leftColumn = nullptr;
    m_rightColumn = nullptr;
    const DxSlotArgs stripArgs{w, true};
    view->setObjectName(QStringLiteral("dx2_fixed"));
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(m_layout.side, 0, m_layout.side, 6);
    col->setSpacing(0);
    col->addWidget(buildTop(w, m_layout.narrowTop));
    // The two strips do not keep a share: while empty they are hidden, and the grid gets the
    // height.
    col->addWidget(place(DxSlot::Alert, stripArgs, false, view));
    col->addWidget(place(DxSlot::Kpis, stripArgs, false, view));
    col->addSpacing(10);
    auto *grid = new QWidget(view);
    buildGridFixed(grid, w, m_layout.tilt);
    col->addWidget(grid, 1);
    col->addSpacing(4);
    auto *foot = new DxLine(footerText(), dxTs(families(), 11, kDim), view);
    foot->setObjectName(QStringLiteral("dx2_footer"));
    col->addWidget(foot);
    m_footer = foot;
    // Filled last, when every holder stands in its final parent, so each panel is made where it
    // stays.
    for (Place &p : m_places)
        fill(p);
}

QWidget *DxV2Screen::buildDashboard()
{
    using namespace dx_palette;
    const int w = m_layout.width;
    const QStringList fam = families();
    m_leftColumn = nullptr;
    m_rightColumn = nullptr;
    const DxSlotArgs stripArgs{w, m_layout.fixed};
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dx2_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so texts wrap instead of running out sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(m_layout.side, 0, m_layout.side, 18);
    col->setSpacing(0);
    col->addWidget(buildTop(w, m_layout.narrowTop));
    if (QWidget *alert = dxBuildSlot(DxSlot::Alert, *this, stripArgs))
        col->addWidget(alert);
    if (QWidget *kpis = dxBuildSlot(DxSlot::Kpis, *this, stripArgs))
        col->addWidget(kpis);
    col->addSpacing(12);
    col->addWidget(buildGrid(w));
    col->addSpacing(8);
    auto *foot = dxWrap(footerText(), dxTs(fam, automation_board_type::kFooterPx, kDim));
    foot->setObjectName(QStringLiteral("dx2_footer"));
    col->addWidget(foot);
    col->addStretch(1);
    scroll->setWidget(content);
    // Set again because `QScrollArea::setWidget` turns the filling on, which would hide the
    // backdrop.
    content->setAutoFillBackground(false);
    // The page keeps its place across snapshots, as each panel does.
    const int stored = m_pageScroll;
    QScrollBar *bar = scroll->verticalScrollBar();
    // A new bar has no range until the content is laid out, and a value set now would be cut to 0.
    // It is restored once the range reaches it, and only while the bar is still at the top.
    connect(bar, &QScrollBar::rangeChanged, scroll, [bar, stored](int, int max) {
        if (stored > 0 && bar->value() == 0 && max >= stored)
            bar->setValue(stored);
    });
    connect(bar, &QScrollBar::valueChanged, this, [this](int v) { m_pageScroll = v; });
    return scroll;
}
