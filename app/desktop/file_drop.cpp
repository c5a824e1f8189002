/*
 * Takes files dropped on a host widget and passes them to the screen that should have them. The
 * area filters its host's drag events, shows itself as the hint meanwhile, and on a drop turns the
 * URLs into a file list for KFileDrop. That object searches its registered screens from the newest
 * to the oldest and calls the handler of the first usable one, or else opens a new report. Its
 * boolean result comes back to the area and selects the message.
 */
#include "desktop/file_drop.h"

#include "core/detach.h"
#include "desktop/desktop_type.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

// Removing first keeps one entry per screen and moves a repeated registration to the end, where
// visibleTarget looks first.
void KFileDrop::add(QWidget *screen, Handler handler)
{
    remove(screen);
    m_targets.push_back({screen, screen, std::move(handler)});
}

// The raw key is compared, not the QPointer: that one is already null once the widget is being
// destroyed, and its entry could no longer be found. The key is never dereferenced, so a deleted
// screen may be passed.
void KFileDrop::remove(const QWidget *screen)
{
    std::erase_if(m_targets, [screen](const Target &t) { return t.key == screen; });
}

KFileDrop::Handler KFileDrop::visibleTarget() const
{
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
        const QWidget *screen = it->screen.data();
        // A page in a background tab is hidden; one under another page is not topmost.
        if (screen && screen->isVisible() && kIsTopmost(screen))
            return it->handler;
    }
    return {};
}

bool KFileDrop::deliver(const QList<RPickedFile> &files)
{
    if (files.isEmpty())
        return false;
    // The handler is a copy, so it stays valid even if the screen registers or leaves while it
    // runs.
    if (const Handler handler = visibleTarget()) {
        handler(files);
        return true;
    }
    kjson::Array initial;
    for (const RPickedFile &file : files)
        initial.push_back(
            kjson::Object{{"path", kjson::jstr(file.path)}, {"name", kjson::jstr(file.name)}});
    QWidget *composer = KScreenRegistry::make(
        QStringLiteral("ReportComposeScreen"),
        kjson::Object{{"initialFiles", std::move(initial)}, {"presetText", ""}});
    // The push is not awaited, so false is returned before the report screen has necessarily
    // appeared.
    kDetach(KNav::instance().push(composer),
            QStringLiteral("opening a new report with dropped files"));
    return false;
}

QList<RPickedFile> KFileDrop::filesOf(const QList<QUrl> &urls)
{
    QList<RPickedFile> out;
    const auto take = [&out](const QString &path) {
        // For "/tmp/scan.pdf" the last slash is at 4, and the name is the text from 5 on,
        // "scan.pdf". Without a slash the index is -1 and the whole path is the name.
        if (!path.isEmpty())
            out.append({path, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)});
    };
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) {
            // Hidden files count, subfolders do not, and an empty folder adds nothing.
            const QFileInfoList inside = QDir(path).entryInfoList(
                QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo &entry : inside)
                take(entry.filePath());
        } else {
            take(path);
        }
    }
    return out;
}

KFileDropArea::KFileDropArea(QWidget *host) : QWidget(host), m_host(host)
{
    setObjectName(QStringLiteral("desk-drop-hint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    host->setAcceptDrops(true);
    // The host is also the parent, so the filter goes away together with it.
    host->installEventFilter(this);
}

void KFileDropArea::setDragging(bool on)
{
    m_dragging = on;
    if (on) {
        // The geometry is followed only while dragging, so it is brought up to date on each show;
        // raise puts the hint above siblings added since.
        setGeometry(m_host->rect());
        raise();
        show();
    } else {
        hide();
    }
}

bool KFileDropArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_host)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *e = static_cast<QDragEnterEvent *>(event);
        // Drags without URLs, such as selected text, are left to the host's own handling.
        if (!e->mimeData() || !e->mimeData()->hasUrls())
            return false;
        e->acceptProposedAction();
        setDragging(true);
        return true;
    }
    case QEvent::DragMove:
        static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
        return true;
    case QEvent::DragLeave:
        setDragging(false);
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        // No DragLeave follows a drop, so the hint has to be hidden here.
        setDragging(false);
        const QList<RPickedFile> files =
            e->mimeData() ? KFileDrop::filesOf(e->mimeData()->urls()) : QList<RPickedFile>();
        e->acceptProposedAction();
        if (files.isEmpty())
            return true;
        // A handler may delete the host, and this area with it as its child. After deliver only
        // local variables are used, and the message is skipped if the host is gone.
        QPointer<QWidget> messages(m_host);
        const bool delivered = KFileDrop::instance().deliver(files);
        if (messages) {
            // The number counts files after folders were opened: one folder with five files
            // reports 5.
            const QString n = QString::number(files.size());
            KSnackBar::show(messages,
                            S::f(delivered ? QStringLiteral("desk_drop_added")
                                           : QStringLiteral("desk_drop_new_report"),
                                 {{QStringLiteral("n"), n}}),
                            KSnackTone::Neutral, 2000);
        }
        return true;
    }
    case QEvent::Resize:
        if (m_dragging)
            setGeometry(m_host->rect());
        // The host still has to handle its own resize, so the event is not consumed.
        return false;
    default:
        return false;
    }
}

void KFileDropArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(10, 10, -10, -10);
    QColor tint = KTheme::kPrimary;
    // An alpha of 28 out of 255 is about 11 percent, so the host stays readable under the hint.
    tint.setAlpha(28);
    QPainterPath path;
    path.addRoundedRect(panel, 14, 14);
    painter.fillPath(path, tint);
    painter.setPen(QPen(KTheme::kPrimary, 2, Qt::DashLine));
    painter.drawPath(path);
    const QPixmap icon = KIcons::of(u"download", KTheme::kPrimary).pixmap(48, 48);
    const QPointF centre = panel.center();
    painter.drawPixmap(QPointF(centre.x() - 24, centre.y() - 48), icon);
    QFont font = painter.font();
    font.setPixelSize(desktop_type::kKFileDropAreaPx);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(KTheme::kPrimary);
    painter.drawText(QRectF(panel.left(), centre.y() + 8, panel.width(), 32),
                     Qt::AlignHCenter | Qt::AlignTop, S::t(QStringLiteral("desk_drop_hint")));
}
