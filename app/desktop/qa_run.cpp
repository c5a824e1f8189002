// The QA session (`prepare`) and the screenshot run (`run`) of KQaShot.
#include "desktop/qa_shot.h"

#include "core/api.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "core/json.h"
#include "core/session.h"
#include "core/workspace.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen.h"
#include "ui/theme/text_scale.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTimer>

Q_LOGGING_CATEGORY(lcQa, "brisel.desktop.qa")

namespace {

const QString kRefusedLine =
    QStringLiteral("QA session refused; saved credentials were not loaded.");
constexpr char kIdentityPath[] = "/api/mobile/brisel/v1/qa_identity.php";

// Local time as ISO 8601 with milliseconds and no zone ("2024-05-01T09:30:00.123").
QString localStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QByteArray readCapped(const QString &path, qint64 cap)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("arquivo de sessão ilegível");
    const QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap)
        throw std::runtime_error("arquivo de sessão grande demais");
    return bytes;
}

bool sessionGone()
{
    return !KSession::instance().signedIn();
}

/// Writes `<outputDir>/content-frame.json` ({"epochMs"}) as soon as the first frame painted while
/// the window showed screens and every one of them had its page (cached or loaded) is on screen:
/// the first frame a user sees the page in, which may come frames after the window's first one
/// (a loading view). Watches the application's events until then, and goes.
class QaContentFrame final : public QObject {
public:
    explicit QaContentFrame(std::function<void()> write) : m_write(std::move(write))
    {
        setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done || event->type() != QEvent::UpdateRequest || !watched->isWidgetType() ||
            !static_cast<QWidget *>(watched)->isWindow() || !pageShown())
            return QObject::eventFilter(watched, event);
        // This request would paint the window: the frame is painted and flushed here, so that the
        // stamp is taken as it reaches the screen, not after whatever the event loop holds behind
        // it (answers that arrived during the paint). The request then finds nothing to paint,
        // and the window's own watchers still see it.
        m_done = true;
        static_cast<QWidget *>(watched)->repaint();
        m_write();
        deleteLater();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool pageShown()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            const QWidget *boundary =
                window->findChild<QWidget *>(QLatin1String(KQaShot::kCaptureKey));
            if (!boundary || !boundary->isVisible())
                continue;
            bool any = false;
            for (const KScreen *screen : boundary->findChildren<KScreen *>()) {
                if (!screen->isVisible())
                    continue;
                if (!screen->loadCycle().hasContent())
                    return false;
                any = true;
            }
            return any;
        }
        return false;
    }

    std::function<void()> m_write;
    bool m_done = false;
};

/// Whether an entry is one of the run's tabs, read as `KQaShot::navigationFor` reads them.
bool tabEntry(const QString &entry)
{
    const QString first = entry.section(QLatin1Char(':'), 0, 0);
    return first == QLatin1String("home") || first == QLatin1String("tasks") ||
           first == QLatin1String("reports") || first == QLatin1String("more");
}

/// The surfaces of the in-window overlays (sheets, panels, dialogs) open in every window.
QList<QPointer<QWidget>> overlaySurfaces()
{
    QList<QPointer<QWidget>> surfaces;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (const KOverlayHost *host = KOverlayHost::find(window)) {
            for (int i = 0; i < host->count(); ++i)
                surfaces.append(host->surfaceAt(i));
        }
    }
    return surfaces;
}

/// What one route entry opened while the run waits for its picture: the pages pushed on any
/// navigator, the overlays that came up, whether it chose a tab and whether its route fell
/// back to the notifications screen. Lives from just before the entry's navigation to its
/// picture.
class QaEntryWatch final : public QObject {
public:
    QaEntryWatch() : m_overlaysBefore(overlaySurfaces())
    {
        if (KRouteObserver *observer = KRouteObserver::instance()) {
            connect(observer, &KRouteObserver::pushed, this,
                    [this](QWidget *page) { m_pages.append(page); });
        }
        connect(&KNav::instance(), &KNav::tabChosen, this, [this] { m_tabChosen = true; });
        connect(&KNav::instance(), &KNav::fellBack, this, [this] { m_fellBack = true; });
    }

    /// Empty when the window shows something the entry opened, else the failure's code.
    [[nodiscard]] QString failure() const
    {
        if (m_fellBack)
            return QStringLiteral("QA_ROUTE_FELL_BACK");
        if (m_tabChosen)
            return {};
        for (const QPointer<QWidget> &page : m_pages) {
            if (page && page->isVisible())
                return {};
        }
        for (const QPointer<QWidget> &surface : overlaySurfaces()) {
            if (surface && surface->isVisible() && !m_overlaysBefore.contains(surface))
                return {};
        }
        return QStringLiteral("QA_SCREEN_NOT_SHOWN");
    }

private:
    QList<QPointer<QWidget>> m_overlaysBefore;
    QList<QPointer<QWidget>> m_pages;
    bool m_tabChosen = false;
    bool m_fellBack = false;
};

} // namespace

KQaShot::~KQaShot()
{
    delete m_contentFrame;
}

// Opens a route without waiting for its screen to close; an error of the opening is logged
// under the entry, as a failed navigation of the run.
QCoro::Task<void> KQaShot::openDetached(QString outputDir, QString entry, QString key,
                                        KOpenParams params)
{
    QString failure;
    try {
        co_await KNav::instance().open(key, params);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("erro desconhecido");
    }
    if (!failure.isEmpty())
        appendLog(outputDir, entry + QStringLiteral(": ") + failure);
}

const QStringList &KQaShot::defaultRoutes()
{
    static const QStringList routes = {
        QStringLiteral("home"),          QStringLiteral("tasks"),
        QStringLiteral("approvals"),     QStringLiteral("registrations"),
        QStringLiteral("payments"),      QStringLiteral("invoices"),
        QStringLiteral("pm_projects"),   QStringLiteral("events"),
        QStringLiteral("reports_panel"), QStringLiteral("directors_time"),
        QStringLiteral("site_report"),   QStringLiteral("calendar"),
        QStringLiteral("announcements"), QStringLiteral("notification"),
    };
    return routes;
}

QStringList KQaShot::allRoutes()
{
    QStringList routes = {QStringLiteral("home"), QStringLiteral("tasks"),
                          QStringLiteral("reports"), QStringLiteral("more")};
    if (KAreaRegistry::hasInstance()) {
        routes += KAreaRegistry::instance().routeKeys();
        routes += KAreaRegistry::instance().qaKeys();
    }
    routes.sort();
    routes.removeDuplicates();
    return routes;
}

bool KQaShot::actsOnShown(const QString &entry)
{
    // As `navigationFor` reads them, without asking the areas.
    const QStringList p = entry.split(QLatin1Char(':'));
    return p[0] == QLatin1String("textscale") || (p[0] == QLatin1String("invoke") && p.size() == 3);
}

// ---- the QA session

QCoro::Task<void> KQaShot::prepare()
{
    if (m_outputDir.isEmpty())
        co_return;
    if (m_sessionPath.isEmpty())
        throw KQaError("QA_SESSION_REQUIRED");
    QString reason;
    try {
        co_await installSession();
        delete m_contentFrame;
        m_contentFrame = new QaContentFrame([outputDir = m_outputDir] {
            boost::json::object timing;
            timing["epochMs"] = QDateTime::currentMSecsSinceEpoch();
            const QByteArray bytes = kjson::serialize(timing);
            QSaveFile file(outputDir + QStringLiteral("/content-frame.json"));
            if (!QDir().mkpath(outputDir) || !file.open(QIODevice::WriteOnly) ||
                file.write(bytes) != bytes.size() || !file.commit())
                appendLog(outputDir, QStringLiteral("content-frame.json: sem gravação"));
        });
        co_return;
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("erro desconhecido");
    }
    qCWarning(lcQa).noquote() << "[qa] sessão QA recusada:" << reason;
    if (KSession::instance().ephemeral()) {
        try {
            co_await KSession::instance().signOut();
        } catch (...) {
            KErrorHook::report(QStringLiteral("signing the QA session out"),
                               std::current_exception());
        }
    }
    // The start-up that called us logs the failure code after this line.
    log(kRefusedLine);
    throw KQaError("QA_SESSION_INVALID");
}

QCoro::Task<void> KQaShot::installSession()
{
    const std::optional<kjson::Value> decoded =
        kjson::parse(readCapped(m_sessionPath, kMaxSessionBytes));
    if (!decoded || !decoded->is_object())
        throw std::runtime_error("arquivo de sessão não é um objeto JSON");
    const boost::json::object session = decoded->as_object();
    if (!validSession(session))
        throw KQaError("QA_SESSION_NOT_DEDICATED");

    const boost::json::value *workspaceJson = session.if_contains("workspace");
    const bool hasWorkspace = workspaceJson && !workspaceJson->is_null();
    const kjson::Value workspaceValue =
        hasWorkspace ? *workspaceJson : kjson::Value(kjson::Object());
    const std::optional<KWorkspace> workspace = KWorkspace::fromJson(workspaceValue);
    if (hasWorkspace && !workspace)
        throw KQaError("QA_WORKSPACE_INVALID");
    KWorkspaceStore::instance().applyEphemeral(workspace.value_or(KWorkspace::core()));

    const boost::json::value *langJson = session.if_contains("lang");
    const QString lang =
        (!langJson || langJson->is_null()) ? QStringLiteral("jp") : kjson::str(langJson);
    const kjson::Object *user = kjson::obj(session.if_contains("user"));
    KSession::instance().applyEphemeral(kjson::str(session.if_contains("token")),
                                        user ? *user : kjson::Object(), lang);

    const QString url = KConfig::baseUrl() + QLatin1String(kIdentityPath);
    const kjson::Object answer = co_await KApi::instance().get(url);
    const boost::json::value *dedicated = answer.if_contains("dedicated");
    const std::optional<qint64> qaUid = idOf(answer.if_contains("qa_uid"));
    const std::optional<qint64> userId = idOf(user ? user->if_contains("id") : nullptr);
    const QString scope = kjson::str(answer.if_contains("scope"));
    const QString expected =
        managedReviewSession(session) ? QStringLiteral("review_demo") : QStringLiteral("core_qa");
    const bool passed = dedicated && dedicated->is_bool() && dedicated->get_bool() && qaUid &&
                        userId && *qaUid == *userId && scope == expected;
    if (!passed)
        throw KQaError("QA_TOKEN_IDENTITY_MISMATCH");
}

// ---- route entries

KQaNavigation KQaShot::navigationFor(const QString &entry)
{
    const QStringList p = entry.split(QLatin1Char(':'));
    const QString &first = p[0];
    const qsizetype n = p.size();
    KQaNavigation nav;
    nav.key = first;

    if (first == QLatin1String("textscale")) {
        nav.kind = KQaNavigation::Kind::TextScale;
        bool ok = false;
        const double value = n >= 2 ? p[1].toDouble(&ok) : 1.0;
        nav.scale = ok ? value : 1.0;
        return nav;
    }
    if (first == QLatin1String("invoke") && n == 3) {
        // invoke:<objectName>:<method>: calls an invokable method of a shown widget, for what
        // only a click or a key opens (the desktop palette, the user menu).
        nav.kind = KQaNavigation::Kind::Invoke;
        nav.key = p[1];
        nav.args["method"] = kjson::jstr(p[2]);
        return nav;
    }
    if (first == QLatin1String("screen") && n >= 2) {
        // screen:<class>: a page the shell opens by its class name and no route reaches. Only
        // the first ":" separates, so namespaced classes ("velmail::SignatureScreen") pass.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = entry.mid(first.size() + 1);
        return nav;
    }
    if (first == QLatin1String("home") || first == QLatin1String("tasks") ||
        first == QLatin1String("reports") || first == QLatin1String("more")) {
        nav.kind = KQaNavigation::Kind::Tab;
        nav.tab = first == QLatin1String("home")      ? KNav::HomeTab
                  : first == QLatin1String("tasks")   ? KNav::TasksTab
                  : first == QLatin1String("reports") ? KNav::ReportsTab
                                                      : KNav::MoreTab;
        return nav;
    }

    std::optional<KQaOpen> opened;
    if (KAreaRegistry::hasInstance()) {
        try {
            opened = KAreaRegistry::instance().qaOpen(entry);
        } catch (const std::exception &e) {
            throw KQaError(e.what());
        }
    }
    if (!opened) {
        // Unknown keys and known ones with too few parts go to the dispatcher whole.
        nav.key = entry;
        return nav;
    }
    switch (opened->kind) {
    case KQaOpen::Kind::Route:
        nav.kind = KQaNavigation::Kind::Open;
        break;
    case KQaOpen::Kind::Screen:
        nav.kind = KQaNavigation::Kind::Screen;
        break;
    case KQaOpen::Kind::Action:
        nav.kind = KQaNavigation::Kind::Action;
        break;
    }
    nav.key = std::move(opened->key);
    nav.id = opened->id;
    nav.args = std::move(opened->args);
    nav.action = std::move(opened->action);
    return nav;
}

QString KQaShot::pictureName(int index, const QString &entry)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    QString name = QString(entry).replace(unsafe, QStringLiteral("_")).left(128);
    if (name.isEmpty())
        name = QStringLiteral("page");
    return QStringLiteral("%1-%2").arg(index, 2, 10, QLatin1Char('0')).arg(name);
}

bool KQaShot::navigate(const QString &entry) const
{
    const KQaNavigation nav = navigationFor(entry);
    switch (nav.kind) {
    case KQaNavigation::Kind::Tab:
        KNav::instance().goToTab(nav.tab);
        break;
    case KQaNavigation::Kind::TextScale:
        KTextScale::instance().set(nav.scale);
        break;
    case KQaNavigation::Kind::Action:
        if (nav.action)
            nav.action();
        break;
    case KQaNavigation::Kind::Invoke: {
        const QByteArray method = kjson::str(kjson::at(nav.args, "method")).toLatin1();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (QWidget *target : window->findChildren<QWidget *>(nav.key)) {
                if (target->isVisible()) {
                    QMetaObject::invokeMethod(target, method.constData(), Qt::QueuedConnection);
                    return true;
                }
            }
        }
        qCWarning(lcQa).noquote() << "invoke: no shown widget named" << nav.key;
        return false;
    }
    case KQaNavigation::Kind::Screen: {
        QCoro::Task<QVariant> pushed =
            KNav::instance().push(KScreenRegistry::make(nav.key, nav.args));
        break;
    }
    case KQaNavigation::Kind::Open: {
        KOpenParams params;
        params.id = nav.id;
        params.args = nav.args;
        openDetached(m_outputDir, entry, nav.key, std::move(params));
        break;
    }
    }
    return true;
}

// ---- the run

QWidget *KQaShot::captureBoundary()
{
    QWidget *found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *boundary = window->findChild<QWidget *>(QLatin1String(kCaptureKey));
        if (!boundary)
            continue;
        if (boundary->isVisible())
            return boundary;
        found = boundary;
    }
    return found;
}

void KQaShot::writeFile(const QString &name, const QByteArray &bytes) const
{
    QSaveFile file(m_outputDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(("cannot write " + name).toStdString());
}

void KQaShot::shot(const QString &name) const
{
    QWidget *boundary = captureBoundary();
    if (!boundary) {
        log(name + QStringLiteral(": sem QWidget"));
        return;
    }
    QImage image(boundary->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    // Through the window, so that the in-window overlays and notices above the pages show.
    QWidget *window = boundary->window();
    const QRect area(boundary->mapTo(window, QPoint(0, 0)), boundary->size());
    window->render(&image, QPoint(), QRegion(area));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        return;
    writeFile(name + QStringLiteral(".png"), png);
}

QCoro::Task<void> KQaShot::resizeForCapture()
{
    if (!m_windowSize)
        co_return;
    if (!KSession::instance().ephemeral())
        throw KQaError("QA_SESSION_REQUIRED");
    const QSize target = *m_windowSize;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QWidget *boundary = captureBoundary();
        if (!boundary || !boundary->isVisible())
            throw KQaError("QA_VIEW_NOT_READY");
        const QSize difference = target - boundary->size();
        if (difference.isNull())
            break;
        QWidget *window = boundary->window();
        window->resize(window->size() + difference);
        co_await QCoro::sleepFor(m_timing.afterResize);
    }
    QWidget *boundary = captureBoundary();
    if (!boundary || !boundary->isVisible() || boundary->size() != target)
        throw KQaError("QA_SIZE_NOT_REACHED");
}

QCoro::Task<void> KQaShot::returnToStart()
{
    // Dialogs first: while one is open, pages pushed by the next entry would stack above it,
    // over the whole window.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (KOverlayHost *host = KOverlayHost::find(window))
            host->dismissAll();
    }
    // Every stack back to its first page, the root one first: the television, presentation
    // and mail pages lie on it above the shell, the tabs' pages in the shell.
    QList<QPointer<KNavigator>> navigators;
    if (KNavigator *root = KNav::instance().rootNavigator())
        navigators.append(root);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (KNavigator *navigator : window->findChildren<KNavigator *>())
            navigators.append(navigator);
    }
    for (const QPointer<KNavigator> &navigator : navigators) {
        if (navigator)
            navigator->popToFirst();
    }
    KNav::instance().goToTab(KNav::HomeTab);
    // A route that took the window full screen (a presentation's kiosk) gives it back at the
    // asked size, so the next picture is as wide as the others.
    if (QWidget *boundary = captureBoundary()) {
        QWidget *window = boundary->window();
        if (window->isFullScreen()) {
            window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
            co_await resizeForCapture();
        }
    }
}

QCoro::Task<void> KQaShot::run(qint64 firstFrameMs)
{
    if (m_outputDir.isEmpty())
        co_return;
    QString failure;
    try {
        if (!QDir().mkpath(m_outputDir))
            throw std::runtime_error("cannot create the output folder");
        boost::json::object timing;
        timing["firstFrameMs"] = firstFrameMs;
        timing["epochMs"] = QDateTime::currentMSecsSinceEpoch();
        writeFile(QStringLiteral("first-frame.json"), kjson::serialize(timing));

        co_await QCoro::sleepFor(m_timing.beforeFirstShot);
        if (sessionGone())
            throw KQaError("QA_SESSION_ENDED");
        co_await resizeForCapture();
        shot(QStringLiteral("00-start"));

        // A session that ended with the first picture is no failure: the run just stops.
        const QStringList routes = m_routes == QStringList{QStringLiteral("all")} ? allRoutes()
                                   : m_routes.isEmpty()                           ? defaultRoutes()
                                                                                  : m_routes;
        const int count = sessionGone() ? 0 : int(routes.size());
        QStringList failed;
        for (int i = 0; i < count; ++i) {
            const QString entry = routes[i];
            // Every entry starts where the first one did, so that its picture shows only what
            // it opened; a click or a text scale acts on what the entry before it left.
            if (i > 0 && !actsOnShown(entry))
                co_await returnToStart();
            std::optional<QaEntryWatch> watch;
            if (!actsOnShown(entry) && !tabEntry(entry))
                watch.emplace();
            QString failure;
            try {
                if (!navigate(entry))
                    failure = QStringLiteral("QA_WIDGET_NOT_SHOWN");
            } catch (const std::exception &e) {
                log(entry + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
            co_await QCoro::sleepFor(m_timing.afterRoute);
            if (sessionGone())
                throw KQaError("QA_SESSION_ENDED");
            shot(pictureName(i + 1, entry));
            if (watch && failure.isEmpty())
                failure = watch->failure();
            watch.reset();
            if (!failure.isEmpty()) {
                log(entry + QStringLiteral(": ") + failure);
                failed.append(entry);
            }
            if (m_interactive) {
                writeFile(QStringLiteral("interactive-ready.txt"),
                          (QStringLiteral("ready ") + localStamp() + QLatin1Char('\n')).toUtf8());
                co_return;
            }
        }
        // Every picture is taken; the run only counts as done when each shows its entry.
        if (!failed.isEmpty())
            throw KQaError(QStringLiteral("QA_ENTRIES_FAILED (%1: %2)")
                               .arg(failed.size())
                               .arg(failed.join(QStringLiteral(", ")))
                               .toUtf8()
                               .constData());
        writeFile(QStringLiteral("done.txt"),
                  (QStringLiteral("ok ") + localStamp() + QLatin1Char('\n')).toUtf8());
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("erro desconhecido");
    }
    if (!failure.isEmpty())
        log(QStringLiteral("falhou: ") + failure);
    if (m_exit)
        m_exit(0);
    else
        QCoreApplication::exit(0);
}
