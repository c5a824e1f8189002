#pragma once

#include "core/single_instance.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <boost/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

class QWidget;
struct KOpenParams;

/// A failure of a QA run; `what()` is its code ("QA_SIZE_INVALID", "QA_SESSION_INVALID", …).
class KQaError final : public std::runtime_error {
public:
    explicit KQaError(const char *code) : std::runtime_error(code) {}
};

/// The navigation a QA route entry asks for: a route key for `KNav::open` with its id and
/// arguments, a desktop tab ("home", "tasks", "reports", "more"), a text scale
/// ("textscale:<factor>"), a screen by class name (`key`) with `args` as its values
/// ("screen:<class>", or an area's entry for a screen no route of the QA session reaches), an
/// invokable method of a shown widget ("invoke:<objectName>:<method>"), or an action an area
/// registered for its entry (`KAreaRegistry::addQaEntry`). Value type.
struct KQaNavigation {
    enum class Kind {
        Open,
        Tab,
        TextScale,
        Screen,
        Invoke,
        Action,
    };
    Kind kind = Kind::Open;
    QString key;
    qint64 id = 0;
    boost::json::object args;
    int tab = 0;
    double scale = 1.0;
    std::function<void()> action;
};

/// What the QA launch switches ask for (output folder, session file, routes, window size),
/// the QA session (`prepare`: read from the session file, checked with the server, kept in
/// memory only) and the screenshot run (`run`: a picture after sign-in and one per route).
/// Owned by the composition root (`KServices`, `instance()`); `parse` runs once at start,
/// before anything else reads the arguments. UI thread; `prepare` and `run` are coroutines that
/// catch their own failures
/// (`prepare` rethrows them as KQaError codes).
class KQaShot final : public KSingleInstance<KQaShot> {
public:
    KQaShot() = default;
    ~KQaShot();
    KQaShot(const KQaShot &) = delete;
    KQaShot &operator=(const KQaShot &) = delete;

    /// The largest session file read.
    static constexpr qint64 kMaxSessionBytes = 1024 * 1024;
    /// The routes of a run without "--qa-routes=".
    [[nodiscard]] static const QStringList &defaultRoutes();
    /// The routes of a run with "--qa-routes=all": every entry the program knows by its bare
    /// key (the run's tabs, the areas' route keys and QA entries), sorted.
    [[nodiscard]] static QStringList allRoutes();
    /// Whether an entry acts on what the window shows ("invoke:…", "textscale:…") instead of
    /// opening a screen of its own: it goes on from where the entry before it left.
    [[nodiscard]] static bool actsOnShown(const QString &entry);

    /// The objectName of the widget that encloses every page; pictures are taken from it.
    static constexpr const char kCaptureKey[] = "qa-shot";

    /// Sets every field anew from the launch arguments. Throws KQaError("QA_SIZE_INVALID").
    void parse(const QStringList &arguments);

    [[nodiscard]] bool enabled() const { return !m_outputDir.isEmpty(); }
    /// Whether any "--qa-" switch was given (a QA launch, with or without pictures).
    [[nodiscard]] bool qaMode() const { return m_qaMode; }
    /// The file the browser sign-in writes its URL to ("--qa-sso-url-file="; empty: none).
    [[nodiscard]] const QString &ssoUrlFile() const { return m_ssoUrlFile; }
    /// True only in an interactive work-habits run whose session user is one of the QA
    /// accounts allowed for it (the id as a JSON number).
    [[nodiscard]] bool workHabitsQa(const boost::json::object &user) const;

    [[nodiscard]] const QString &outputDir() const { return m_outputDir; }
    [[nodiscard]] const QString &sessionPath() const { return m_sessionPath; }
    [[nodiscard]] bool interactive() const { return m_interactive; }
    [[nodiscard]] bool workHabits() const { return m_workHabits; }
    [[nodiscard]] const QStringList &routes() const { return m_routes; }
    [[nodiscard]] std::optional<QSize> windowSize() const { return m_windowSize; }

    /// Whether a decoded session file is an acceptable QA session (either kind).
    [[nodiscard]] static bool validSession(const boost::json::object &session);
    /// Whether a decoded session file is a managed store-review session.
    [[nodiscard]] static bool managedReviewSession(const boost::json::object &session);
    /// The dedicated QA account ids (a build setting).
    [[nodiscard]] static QList<qint64> dedicatedIds();
    /// The QA accounts allowed to run work habits (a build setting).
    [[nodiscard]] static QList<qint64> workHabitsIds();

    /// Appends a line to `<outputDir>/log.txt`, creating the folder when missing.
    void log(const QString &line) const;

    /// Installs the QA session from the session file, checked against the server, in place of
    /// the stored workspace and session. Nothing outside a screenshot run. Throws
    /// KQaError("QA_SESSION_REQUIRED") without a session file and "QA_SESSION_INVALID" after
    /// any other refusal (the refusal line is logged first). From then on the run also notes
    /// the first frame that shows pages on every screen of the window
    /// (`<outputDir>/content-frame.json`, its wall clock as "epochMs").
    QCoro::Task<void> prepare();

    /// The screenshot run, started after the first frame and not awaited: timing file, a
    /// picture after sign-in, one per route, then "done.txt" and the end of the process (an
    /// interactive run stays open after its first route). Failures go to the log. Each entry
    /// that opens a screen starts from the signed-in start (every dialog closed, every stack
    /// at its first page, the home tab); a picture that shows nothing its entry opened (its
    /// route fell back to the notifications screen, opened nothing, or an `invoke:` found no
    /// shown widget) is logged under the entry, and after the last picture the run fails with
    /// "QA_ENTRIES_FAILED" and the list of those entries, without "done.txt".
    QCoro::Task<void> run(qint64 firstFrameMs);
    /// Takes one picture of the capture boundary into `<outputDir>/<name>.png`. Throws when
    /// the file cannot be written.
    void shot(const QString &name) const;

    /// The navigation of one route entry: the run's own entries, else the one the areas
    /// registered for its key (`KAreaRegistry::qaOpen`), else the entry whole as a route key.
    /// Throws KQaError for an entry an area refuses.
    [[nodiscard]] static KQaNavigation navigationFor(const QString &entry);
    /// The file name (without ".png") of the picture after route number `index`.
    [[nodiscard]] static QString pictureName(int index, const QString &entry);

    // Tests shorten the fixed waits and keep their process alive.
    struct Timing {
        std::chrono::milliseconds beforeFirstShot{8000};
        std::chrono::milliseconds afterRoute{6000};
        std::chrono::milliseconds afterResize{400};
    };
    void setTiming(Timing timing) { m_timing = timing; }
    /// Ends the process at the end of a run (default: `QCoreApplication::exit`).
    void setExit(std::function<void(int)> exit) { m_exit = std::move(exit); }

private:
    /// An id as an integer: a JSON integer, or a text holding one.
    [[nodiscard]] static std::optional<qint64> idOf(const boost::json::value *value);
    static void appendLog(const QString &outputDir, const QString &line);
    static QCoro::Task<void> openDetached(QString outputDir, QString entry, QString key,
                                          KOpenParams params);
    QCoro::Task<void> installSession();
    QCoro::Task<void> resizeForCapture();
    /// Closes what the entries opened: dialogs, pages above each stack's first, the full
    /// screen; and goes to the home tab.
    QCoro::Task<void> returnToStart();
    /// False when an `invoke:` entry found no shown widget of its name.
    bool navigate(const QString &entry) const;
    void writeFile(const QString &name, const QByteArray &bytes) const;
    [[nodiscard]] static QWidget *captureBoundary();

    Timing m_timing;
    std::function<void(int)> m_exit;
    QString m_outputDir;
    QString m_sessionPath;
    bool m_interactive = false;
    bool m_workHabits = false;
    QStringList m_routes;
    std::optional<QSize> m_windowSize;
    QString m_ssoUrlFile;
    bool m_qaMode = false;
    // Watches for the first frame with the pages shown, from `prepare` on.
    QPointer<QObject> m_contentFrame;
};
