#pragma once

#include "kits/intro/intro.h"
#include "kits/report/report.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>

class QMainWindow;

namespace brisel {

/// "ja" for the program's "jp", the code unchanged otherwise.
[[nodiscard]] QString briselIntroIso(const QString &code);
/// The intro's language: the stored interface language when it is one of the seven, else the
/// device language when the program speaks it, else Japanese; in the intro's codes ("ja" …).
/// A preference store that cannot be read counts as no value.
[[nodiscard]] QString briselIntroLang(const QString &deviceLocale = QLocale::system().name());

/// Hooks the problem-report log into the program's error paths and reads the package version.
QCoro::Task<void> initializeReportProblem();
/// A new problem-report configuration from the session as it is now.
[[nodiscard]] VelmarReportConfig reportConfig();

/// The short code of a start-up failure, as a QA run logs it: the QA error's own code, the API
/// error's code (or "http_<status>"), else the exception's type name.
[[nodiscard]] QString startFailureCode(std::exception_ptr error);

} // namespace brisel

/// The start of the program: reads the QA switches, prepares the window and shows the intro,
/// which runs `bootstrap` and then builds the root view. Keeps what the start hands out (launch
/// arguments, a stopwatch from entry, the screenshot-run flag). One per process, owned by the
/// window; UI thread.
///
/// In a QA screenshot run nobody can press Retry: a failure of the switches or of the
/// bootstrap appends "falhou: <code>" to the run's log and ends the program with status 0.
class KAppStart final : public QObject {
    Q_OBJECT
public:
    using TextScaleLoader = std::function<void()>;
    using Quit = std::function<void(int status)>;

    KAppStart(QMainWindow *window, QStringList arguments);
    ~KAppStart() override;

    /// The start of this process, or null before it exists.
    [[nodiscard]] static KAppStart *current();

    /// The entry's steps in order; the intro is the window's content when it completes (or
    /// nothing when a QA run stopped).
    QCoro::Task<void> run();
    /// The intro's start-up work; a retry runs it again from its first step.
    QCoro::Task<void> bootstrap(std::shared_ptr<VelmarIntroProgress> progress);
    /// Called by the intro after the application's first frame; a QA screenshot run starts
    /// here.
    void afterAppFrame(const VelmarIntroTimings &timings);

    [[nodiscard]] const QStringList &arguments() const { return m_arguments; }
    [[nodiscard]] bool qaShot() const { return m_qaShot; }
    [[nodiscard]] bool qaMode() const { return m_qaMode; }
    [[nodiscard]] qint64 elapsedMs() const { return m_stopwatch.elapsed(); }
    [[nodiscard]] VelmarIntro *intro() const { return m_intro; }
    /// Whether the start ended the program (a failed QA run).
    [[nodiscard]] bool stopped() const { return m_stopped; }

    /// Reloads the text scale for the session now (the bootstrap and every session change).
    static void loadTextScale();
    /// Replaces how the text scale is loaded (the text-scale service; tests count the loads).
    static void setTextScaleLoader(TextScaleLoader loader);
    /// How a stopped QA run ends the program (tests record it instead).
    static void setQuit(Quit quit);

private:
    void stopQaRun(std::exception_ptr error);
    QCoro::Task<void> runBootstrap(std::shared_ptr<VelmarIntroProgress> progress);

    QPointer<QMainWindow> m_window;
    QStringList m_arguments;
    QElapsedTimer m_stopwatch;
    bool m_qaShot = false;
    bool m_qaMode = false;
    bool m_stopped = false;
    QPointer<VelmarIntro> m_intro;
};
