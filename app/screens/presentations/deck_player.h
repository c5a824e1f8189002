#pragma once

#include "core/json.h"
#include "screens/presentations/deck_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class DxSlideClock;
class DxSlideHost;
class DxSlideSwitcher;
class DxStage;
class DxStageCache;
class KAppLifecycle;
class KLoadCycle;
class KTimer;
class QAbstractButton;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

/// The deck player: one slide of a deck at a time over the moving stage, advanced by the slide
/// clock, driven by the control bar, keys (Right/PageDown, Left/PageUp, Space, Select and the
/// media play/pause keys, F, Escape in full screen, Home) and horizontal swipes. Kiosk mode is
/// the unattended television: it opens in full screen, hides its chrome until someone touches
/// the screen (6 s), resumes playing 45 s after the last touch, never shows a load error but
/// retries after 10, 20, 40, 60, 60 … s, and at the end of a pass past `reloadAge` reloads the
/// deck quietly (the same revision keeps the show going untouched). Clock and stage stand
/// still while the program is not in the foreground. The newest load started wins. Timers are
/// made through `KTimers`. Owned by its navigator page; UI thread.
class DxPresentationScreen final : public QWidget {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<kjson::Object>()>;

    struct Options {
        QString deck;
        /// "pt", "jp" or "en" (anything else shows English); empty: the TV language.
        QString lang;
        /// "light" for the light stage; anything else dark.
        QString theme;
        bool kiosk = false;
        std::chrono::milliseconds reloadAge{30 * 60 * 1000};
        /// Tests: the deck's source in place of `loadDeck(deck)`.
        Loader loader;
        /// The slide a freshly loaded deck opens at (held within the deck).
        int firstSlide = 0;
    };

    explicit DxPresentationScreen(Options options, QWidget *parent = nullptr);
    ~DxPresentationScreen() override;

    /// The deck `slug` from the store (server first, the stored copy as fallback); a 404 for
    /// a slug whose safe form is "dx" falls back to the DX presentation page (not stored).
    [[nodiscard]] static QCoro::Task<kjson::Object> loadDeck(QString slug);

    /// The player's text `key` in its language: the deck's `labels`, else the built-in table,
    /// else the key.
    [[nodiscard]] QString t(const QString &key) const;

    // What the player shows and does (also read by the tests).
    [[nodiscard]] const Options &options() const { return m_options; }
    [[nodiscard]] bool isKiosk() const { return m_kiosk; }
    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] bool hasDeck() const { return m_deck.has_value(); }
    [[nodiscard]] const QList<DxSlide> &slides() const { return m_slides; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const QString &effect() const { return m_effect; }
    [[nodiscard]] const DxPalette &palette() const { return m_palette; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    [[nodiscard]] bool isFullScreen() const { return m_fullscreen; }
    [[nodiscard]] bool isLight() const { return m_light; }
    [[nodiscard]] bool chromeShown() const { return !m_kiosk || m_chromeVisible; }
    [[nodiscard]] bool modelOwnsDrag() const;
    [[nodiscard]] int direction() const { return m_direction; }
    [[nodiscard]] double cameraPos() const;
    [[nodiscard]] double stageTime() const { return m_stageTime; }
    [[nodiscard]] bool stageRunning() const { return m_stageTimer != nullptr; }
    [[nodiscard]] bool flying() const;
    /// The slide area with the slide shown and, during a flight, the one leaving.
    [[nodiscard]] DxSlideSwitcher *slideSwitcher() const { return m_switcher; }
    /// The slide shown (an item of the slide area, not a child of the player); null before.
    [[nodiscard]] QWidget *slideWidget() const;
    [[nodiscard]] DxSlideClock &clock() { return *m_clock; }
    [[nodiscard]] int loadsStarted() const { return m_loadsStarted; }
    [[nodiscard]] const DxStageCache &stageCache() const;
    /// What the slide views share: media fetcher, decoder slot, kept media, inputs.
    [[nodiscard]] DxSlideHost &slideHost() const { return *m_host; }
    [[nodiscard]] bool showsVideo() const { return m_showVideo; }
    /// The model slide's button: the video in place of the model, or the model again.
    void toggleVideo();

    void go(int target);
    void togglePlay();
    void toggleFullScreen();
    void setLanguage(const QString &code);
    /// Whether the program is in the foreground ("resumed").
    void setForeground(bool foreground);
    /// A key press: whether the player handled it.
    bool handleKey(int key);
    /// A horizontal swipe ending at `velocity` logical pixels per second (negative: leftwards).
    void swipe(double velocity);
    /// A touch in kiosk mode: the chrome shows and the idle and chrome timers restart.
    void wake();
    /// Loads the deck; a quiet load keeps the show on screen and fails silently.
    QCoro::Task<void> load(bool quiet = false);

Q_SIGNALS:
    /// The slide shown, the deck or the chrome changed.
    void rebuilt();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void startSlide();
    void syncStage();
    void onStageTick();
    void onClockStatus();
    [[nodiscard]] bool running() const;
    void setWindowFull(bool on);
    QWidget *topBar();
    QWidget *controls();
    QWidget *slideView();

    Options m_options;
    Loader m_loader;
    bool m_kiosk = false;
    QString m_lang;
    bool m_light = false;
    std::optional<DxDeckPage> m_deck;
    QList<DxSlide> m_slides;
    QString m_error;
    QString m_revision;
    DxPalette m_palette;
    QString m_effect = QStringLiteral("grid");
    int m_index = 0;
    int m_direction = 1;
    bool m_playing = true;
    bool m_foreground = true;
    bool m_fullscreen = false;
    std::optional<bool> m_windowWasFull;
    bool m_showVideo = false;
    bool m_chromeVisible = false;
    bool m_startedKiosk = false;
    qint64 m_loadedAt = 0;
    int m_retries = 0;
    KLoadCycle *m_cycle = nullptr; ///< only the newest deck load shows; the screen shows it itself
    int m_loadsStarted = 0;

    DxSlideClock *m_clock = nullptr;
    KTimer *m_retryTimer = nullptr;
    KTimer *m_idleTimer = nullptr;
    KTimer *m_chromeTimer = nullptr;
    KTimer *m_stageTimer = nullptr;
    KTimer *m_cameraTimer = nullptr;
    qint64 m_stageLast = 0;
    double m_stageTime = 0;
    double m_cameraFrom = 0;
    double m_cameraTo = 0;
    qint64 m_cameraStart = 0;
    double m_cameraValue = 1;

    KAppLifecycle *m_lifecycle = nullptr;
    DxStage *m_stage = nullptr;
    DxSlideHost *m_host = nullptr;
    QString m_presented;
    DxSlideSwitcher *m_switcher = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
};
