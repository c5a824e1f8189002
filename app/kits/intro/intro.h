#pragma once

// The face of the intro kit: the start-up splash the program shows while it starts (its
// settings, progress, style and texts). Nothing else of this folder is seen outside it.

#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

/// The start-up progress that the intro hands to the bootstrap: a value in 0..1 that only
/// grows. Shared by the intro and the bootstrap (a bootstrap may outlive the intro; reports
/// after `dispose` are ignored). UI thread.
class VelmarIntroProgress final : public QObject {
    Q_OBJECT
public:
    VelmarIntroProgress() = default;

    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool disposed() const { return m_disposed; }

    /// Stores x (NaN counts as 0, others clamped into 0..1) when it is larger than the value.
    void report(double x);
    /// Back to 0, listeners notified (a retry).
    void reset();
    /// Ignores every later report and drops the listeners.
    void dispose();

Q_SIGNALS:
    void changed(double value);

private:
    double m_value = 0;
    bool m_disposed = false;
};

/// A text style of the intro: font (size in logical pixels, weight, letter spacing, the
/// style's font fallbacks) and colour.
struct VelmarTextStyle {
    QFont font;
    QColor color;
};

/// Colours and fonts of the splash and the error view. Constant value.
struct VelmarIntroStyle {
    QColor background = Qt::white;
    QColor ink = KTone::kCharcoal;
    QColor accent = KTone::kBrand;
    /// The theme's Japanese fallback list.
    QStringList fontFallback = KTheme::fallbackFor(QStringLiteral("ja"));
    bool dark = false;

    /// Size in logical pixels; colour defaults to `ink`, weight to 400, spacing to 0.
    [[nodiscard]] VelmarTextStyle text(double size, std::optional<QColor> color = {},
                                       double letterSpacing = 0, int weight = 400) const;
};

/// The four texts of the intro in one language.
struct VelmarIntroStrings {
    QString developedBy;
    QString loading;
    QString failed;
    QString retry;

    friend bool operator==(const VelmarIntroStrings &, const VelmarIntroStrings &) = default;

    /// The texts for a language code, with the intro's overrides first. An empty code follows
    /// the device's preferred locales (`QLocale::system().uiLanguages()`). Japanese when
    /// nothing matches. Never fails.
    [[nodiscard]] static VelmarIntroStrings
    resolve(const QString &language, const QHash<QString, VelmarIntroStrings> &overrides = {});
    /// `resolve` with the device's preferred locales given.
    [[nodiscard]] static VelmarIntroStrings
    resolve(const QString &language, const QHash<QString, VelmarIntroStrings> &overrides,
            const QList<QLocale> &deviceLocales);
};

class VelmarDesktopIntroView;
class VelmarIntroErrorView;
class KLoadCycle;
class QGraphicsOpacityEffect;

/// Layout of the splash; the desktop view is the only one.
enum class VelmarIntroMode { desktop };
/// How much of the splash's effects is painted; the light field always.
enum class VelmarIntroEffects { full };
[[nodiscard]] QString toString(VelmarIntroMode mode);
[[nodiscard]] QString toString(VelmarIntroEffects effects);

/// The intro's sound, by number; nothing is played on this platform.
struct VelmarIntroSound {
    int number = 0;
    friend bool operator==(const VelmarIntroSound &, const VelmarIntroSound &) = default;
};

/// What the intro hands to the after-first-frame callback.
struct VelmarIntroTimings {
    bool shown = false;
    std::chrono::milliseconds bootstrap{0};
    std::chrono::milliseconds onScreen{0};
    QString sound = QStringLiteral("none");

    /// "VelmarIntroTimings(shown: true, bootstrap: 100 ms, onScreen: 1050 ms, sound: none)".
    [[nodiscard]] QString toString() const;
};

/// Everything the host gives the intro; fixed for the life of the view.
struct VelmarIntroSettings {
    using Bootstrap = std::function<QCoro::Task<void>(std::shared_ptr<VelmarIntroProgress>)>;

    VelmarIntroMode mode = VelmarIntroMode::desktop;
    /// The start-up work; run at start and again on every retry (with the progress reset).
    Bootstrap bootstrap;
    /// Builds the application's root view once, when it first becomes visible; it is kept.
    std::function<QWidget *(QWidget *parent)> builder;
    QString appIcon = QStringLiteral(":/assets/brand/app-icon-1024.png");
    QString appName = QStringLiteral("BRISEL");
    VelmarIntroStyle style;
    QString language = QStringLiteral("ja");
    QHash<QString, VelmarIntroStrings> strings;
    std::chrono::milliseconds minimumDuration{800};
    std::chrono::milliseconds fadeDuration{250};
    /// Hold after a successful bootstrap, so that the completed icon is seen.
    std::chrono::milliseconds settleDelay{350};
    /// Scales the animations (fade, icon); 0 makes them instant.
    double motionFactor = 1.0;
    bool enabled = true;
    VelmarIntroEffects effects = VelmarIntroEffects::full;
    VelmarIntroSound sound;
    std::function<void(const VelmarIntroTimings &)> onAppFirstFrame;
};

/// The first view of the program and the owner of start-up: runs the bootstrap behind an
/// animated splash (shown at most once per process, for at least `minimumDuration`), fades
/// into the application's root view built underneath, and reports the timings after the
/// application's first frame. A failed bootstrap goes to the error hook ("running the app
/// bootstrap") and shows an error view whose retry runs the bootstrap again. Starts when first
/// shown. Results of a removed intro or of an older run are dropped. UI thread.
class VelmarIntro final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { intro, leaving, app };

    explicit VelmarIntro(VelmarIntroSettings settings, QWidget *parent = nullptr);
    ~VelmarIntro() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool showsSplash() const { return m_show; }
    [[nodiscard]] bool hasError() const { return bool(m_error); }
    [[nodiscard]] const std::shared_ptr<VelmarIntroProgress> &progress() const
    {
        return m_progress;
    }
    /// The application's root view once built.
    [[nodiscard]] QWidget *appView() const { return m_app; }
    [[nodiscard]] VelmarDesktopIntroView *desktopView() const;
    [[nodiscard]] VelmarIntroErrorView *errorView() const;
    [[nodiscard]] VelmarIntroStrings texts() const;

    /// Forgets that a splash was shown in this process (tests).
    static void resetShownForTests();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    QCoro::Task<void> runBootstrap();
    void maybeLeave();
    void leave();
    void finish();
    void retry();
    void rebuild();

    VelmarIntroSettings m_settings;
    Phase m_phase = Phase::intro;
    bool m_started = false;
    bool m_show = false;
    bool m_ready = false;
    bool m_minimumPassed = false;
    bool m_settled = false;
    bool m_waitingFirstAppFrame = false;
    bool m_preloadAsked = false;
    std::exception_ptr m_error;
    std::chrono::milliseconds m_bootstrapTime{0};
    VelmarIntroTimings m_pendingTimings;
    /// The bootstrap runs (a retry is a newer one). They sign in and choose the workspace
    /// themselves, so a change of account or workspace does not drop them.
    KLoadCycle *m_cycle = nullptr;
    QElapsedTimer m_onScreen;
    QTimer m_minimumTimer;
    QTimer m_settleTimer;
    QVariantAnimation m_fade;
    std::shared_ptr<VelmarIntroProgress> m_progress;

    QPointer<QWidget> m_app;
    QPointer<QWidget> m_overlay;
    QPointer<VelmarDesktopIntroView> m_desktop;
    QPointer<VelmarIntroErrorView> m_errorView;
    QGraphicsOpacityEffect *m_opacity = nullptr;
};
