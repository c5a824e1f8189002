/*
 * Places the program's window on the screens now attached, keeps its frame and maximised flag in
 * the preferences, and turns a close request into an asynchronous shutdown. `init` computes the
 * placement, shows the window and then installs the event filter through which everything later
 * arrives. Moves, resizes and state changes restart a save timer, while activation changes go to
 * the foreground hook. A close is held back until `shutdown` has saved and, if an update is ready,
 * run its install hook; then interception is switched off and the window is closed again.
 */
#include "desktop/window_state.h"

#include "core/error_hook.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/timers.h"
#include "desktop/desk_tray.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>
#include <QRectF>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcWindow, "brisel.desktop.window")

namespace {

// Stored frames with a side below this are neither read nor written. The two values after it are
// the window's own minimum size, which `init` lowers for a smaller frame.
constexpr int kMinSavedSide = 200;
constexpr int kMinWidth = 420;
constexpr int kMinHeight = 600;

std::optional<QRectF> parseBounds(const std::optional<QString> &saved)
{
    // No saved value becomes an empty text, which splits into one part and so fails the count like
    // any other malformed entry.
    const QStringList parts = saved.value_or(QString()).split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return std::nullopt;
    }
    if (v[2] < kMinSavedSide || v[3] < kMinSavedSide)
        return std::nullopt;
    return QRectF(v[0], v[1], v[2], v[3]);
}

KWindowPlacement defaultPlacement(const QRect &area, bool maximized)
{
    // Takes 92 % of the area up to 1280 × 820, centred. An area of 1920 × 1040 at the origin gives
    // 1280 × 820 at 320,110. One of 1024 × 768 gives 942 × 706 and opens maximised, since its
    // width is below 1100.
    const int width = int(std::floor(std::min(1280.0, 0.92 * area.width())));
    const int height = int(std::floor(std::min(820.0, 0.92 * area.height())));
    const int left = int(std::lround(area.left() + (area.width() - width) / 2.0));
    const int top = int(std::lround(area.top() + (area.height() - height) / 2.0));
    const bool small = area.width() < 1100 || area.height() < 700;
    return {QRect(left, top, width, height), small || maximized};
}

// The window's client frame as stored: four rounded integers; nothing below 200 × 200.
std::optional<QString> boundsText(const QRect &frame)
{
    if (frame.width() < kMinSavedSide || frame.height() < kMinSavedSide)
        return std::nullopt;
    return QStringLiteral("%1,%2,%3,%4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

KWindowPlacement KWindowState::windowBoundsFor(const QList<QRect> &areas,
                                               const std::optional<QString> &saved, bool maximized)
{
    const QList<QRect> usable = areas.isEmpty() ? QList<QRect>{QRect(0, 0, 1280, 720)} : areas;
    const std::optional<QRectF> bounds = parseBounds(saved);
    if (!bounds)
        return defaultPlacement(usable.first(), maximized);

    const double x = bounds->x(), y = bounds->y(), w = bounds->width(), h = bounds->height();
    // The title band of the saved window, 40 px in from either side: the window counts as on
    // a screen only when that part of it can still be grabbed there.
    const QRectF strip(x + 40, y, std::max(w - 80, 1.0), 32);
    // The first area that meets the strip wins, so the primary screen is preferred for a window
    // across two screens. On 1920 × 1080, a saved "1800,100,800,600" has its strip from 1840 and
    // moves to left 1120; with 1900 the strip starts at 1940, off the screen, and the default
    // frame is used.
    for (const QRect &area : usable) {
        // The conversion matters for the edges: `QRectF::right` is left plus width, while
        // `QRect::right` is one less.
        const QRectF a(area);
        if (!a.intersects(strip))
            continue;
        // The size is cut to the area first; otherwise the upper limit of `std::clamp` could fall
        // below the lower one, which is undefined.
        const double width = std::min(w, a.width());
        const double height = std::min(h, a.height());
        const double left = std::clamp(x, a.left(), a.right() - width);
        const double top = std::clamp(y, a.top(), a.bottom() - height);
        return {QRect(int(std::lround(left)), int(std::lround(top)), int(std::lround(width)),
                      int(std::lround(height))),
                maximized};
    }
    return defaultPlacement(usable.first(), maximized);
}

QList<QRect> KWindowState::workAreas()
{
    QList<QRect> areas;
    QList<QScreen *> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary);
    screens.append(QGuiApplication::screens());
    for (const QScreen *screen : std::as_const(screens)) {
        const QRect area = screen->availableGeometry().isValid() ? screen->availableGeometry()
                                                                 : screen->geometry();
        // The primary screen is in the list twice, once in front and once among all screens, and
        // `contains` drops the repeat. Mirrored screens with equal areas collapse in the same way.
        if (area.width() > 100 && area.height() > 100 && !areas.contains(area))
            areas.append(area);
    }
    if (areas.isEmpty()) {
        qCWarning(lcWindow).noquote() << "brisel-desktop telas: nenhuma tela utilizável";
        areas.append(QRect(0, 0, 1280, 720));
    }
    return areas;
}

void KWindowState::init(QWidget *window)
{
    if (m_initialised || !window)
        return;
    m_initialised = true;
    m_window = window;

    // A QA session always starts from the default frame and never reads the user's state.
    const bool stored =
        !(KSession::hasInstance() && KSession::instance().ephemeral()) && KPrefs::hasInstance();
    std::optional<QString> saved;
    bool maximized = false;
    if (stored) {
        saved = KPrefs::instance().getString(QLatin1String(kBoundsKey));
        maximized = KPrefs::instance().getBool(QLatin1String(kMaximizedKey)).value_or(false);
    }
    const KWindowPlacement placement = windowBoundsFor(workAreas(), saved, maximized);
    const QRect &frame = placement.frame;

    window->setWindowState(Qt::WindowNoState);
    // On a very small screen the usual minimum would enlarge the window beyond the fitted frame.
    // An area 380 wide gives a default width of 349, which then becomes the minimum too.
    window->setMinimumSize(std::min(kMinWidth, frame.width()),
                           std::min(kMinHeight, frame.height()));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setWindowTitle(QStringLiteral("BRISEL"));
    // Wayland does not let a client place its window; only the size is restored there.
    if (onWayland())
        window->resize(frame.size());
    else
        window->setGeometry(frame);
    // Comes after the normal frame is set, so that leaving the maximised state returns to that
    // frame.
    if (placement.maximise)
        window->showMaximized();
    else
        window->show();
    window->raise();
    window->activateWindow();

    // The filter goes in last, so events delivered while the window is being placed and shown do
    // not count as changes by the user.
    m_intercepting = true;
    window->installEventFilter(this);
}

bool KWindowState::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        scheduleSave();
        break;
    case QEvent::WindowStateChange:
        // A minimised window has no frame worth saving, so only the loss of the foreground is
        // reported. Other state changes are saved because the maximised flag may have changed.
        if (m_window->isMinimized()) {
            if (m_hooks.foreground)
                m_hooks.foreground(false);
        } else {
            scheduleSave();
        }
        break;
    case QEvent::WindowActivate:
        if (m_hooks.foreground)
            m_hooks.foreground(true);
        break;
    case QEvent::WindowDeactivate:
        if (m_hooks.foreground)
            m_hooks.foreground(false);
        break;
    case QEvent::Close:
        if (!m_intercepting)
            break;
        event->ignore();
        // A second request while the shutdown runs would only repeat its steps.
        if (!m_closing) {
            // Must be set before the call: `shutdown` runs at once up to its first wait and may
            // clear the flag again when the program stays in the tray.
            m_closing = true;
            if (m_hooks.foreground)
                m_hooks.foreground(false);
            shutdown();
        }
        // The event ends here and does not reach the window's own close handling.
        return true;
    default:
        break;
    }
    return false;
}

void KWindowState::scheduleSave()
{
    if (KSession::hasInstance() && KSession::instance().ephemeral())
        return;
    if (!m_saveTimer) {
        m_saveTimer = KTimers::make(this);
        m_saveTimer->setSingleShot(true);
        connect(m_saveTimer, &KTimer::timeout, this, &KWindowState::saveDuringWork);
    }
    // Starting a running timer restarts it, so a drag with many move events leads to one save, 600
    // ms after the last of them.
    m_saveTimer->start(kSaveDelay);
}

void KWindowState::saveDuringWork()
{
    if (!m_window || !KPrefs::hasInstance() || m_window->isMinimized())
        return;
    saveFrame(KPrefs::instance());
    Q_EMIT saved();
}

void KWindowState::saveFrame(KPrefs &prefs) const
{
    // Full screen counts as maximised: its geometry is no frame to reopen with.
    const bool maximized = m_window->isMaximized() || m_window->isFullScreen();
    prefs.setBool(QLatin1String(kMaximizedKey), maximized);
    // While maximised, the last normal frame stays in the preferences. A frame below the smallest
    // size yields no text and leaves the stored one alone too.
    if (!maximized && !m_window->isMinimized()) {
        if (const std::optional<QString> text = boundsText(m_window->geometry()))
            prefs.setString(QLatin1String(kBoundsKey), *text);
    }
}

QCoro::Task<void> KWindowState::saveForExit()
{
    // This object or the window may be destroyed while the hook is awaited, so both are checked
    // before members are used again.
    QPointer guard(this);
    if (m_hooks.finishWork)
        co_await m_hooks.finishWork();
    if (!guard || !m_window)
        co_return;
    // The frame is written right below, so a pending delayed save has nothing left to do.
    if (m_saveTimer)
        m_saveTimer->stop();
    if (KPrefs::hasInstance()) {
        KPrefs &prefs = KPrefs::instance();
        saveFrame(prefs);
        // The program ends right after: the rows must be on disk first.
        co_await prefs.flush();
    }
}

QCoro::Task<void> KWindowState::shutdown()
{
    QPointer guard(this);
    // A ready update takes precedence over the tray: the close then goes through even if the
    // program would otherwise keep running.
    const bool updateReady = m_hooks.updateReady && m_hooks.updateReady();
    if (!updateReady && KDeskTray::hasInstance() && KDeskTray::instance().keepsRunningOnClose()) {
        // Lets the next close request start a new shutdown; otherwise the filter would swallow it.
        m_closing = false;
        co_return;
    }
    try {
        co_await saveForExit();
        if (!guard || !m_window)
            co_return;

        // Asked again because the answer may have changed while the save was awaited.
        if (m_hooks.updateReady && m_hooks.updateReady() && m_hooks.installUpdate) {
            m_window->hide();
            co_await m_hooks.installUpdate();
            if (!guard || !m_window)
                co_return;
        }
    } catch (...) {
        // A failed save or install is reported but does not keep the window open; the close below
        // still follows.
        KErrorHook::report(QStringLiteral("closing the window"), std::current_exception());
        if (!guard || !m_window)
            co_return;
    }
    // Must precede `close`, or the filter would ignore this request as well, and with `m_closing`
    // still set no further shutdown would start.
    m_intercepting = false;
    m_window->close();
}
