#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class KNavigator;

/// The splash shown until the session is loaded: the wordmark centred on white.
class KSplash final : public QWidget {
    Q_OBJECT
public:
    explicit KSplash(QWidget *parent = nullptr);
};

/// The root view of the program: the root navigator (registered with `KNav`) inside the page
/// wrapper chain, whose first page follows the session: the splash until it is loaded, the
/// sign-in page without a token, else the signed-in shell behind the work-habit notice and, in
/// ordinary runs, the what's-new gate. It listens to the session (a sign-out pops the root
/// navigator to its first page and empties the hub) and to the expiry bus (queued: the splash
/// in place of the ended session's pages at once, then it signs out and resets the bus), starts the
/// work-habit tracking and, outside a QA screenshot run, the self-updater after its first frame and
/// the QR-link handler.
///
/// Built by the intro once start-up succeeded; owned by its parent; UI thread.
class BriselApp final : public QWidget {
    Q_OBJECT
public:
    enum class Home { Splash, SignIn, Shell };

    explicit BriselApp(bool workHabitsQa = false, QWidget *parent = nullptr);
    ~BriselApp() override;

    [[nodiscard]] KNavigator *navigator() const { return m_navigator; }
    [[nodiscard]] Home home() const { return m_home; }
    /// The widget shown as the first page's content (splash, sign-in page or notice).
    [[nodiscard]] QWidget *homeWidget() const { return m_homeWidget; }
    [[nodiscard]] bool workHabitsQa() const { return m_workHabitsQa; }

private:
    void refresh();
    void rebuild();
    QCoro::Task<void> onExpired();
    [[nodiscard]] Home wantedHome() const;
    [[nodiscard]] QWidget *buildHome(Home home);

    bool m_workHabitsQa;
    bool m_hadToken = false;
    Home m_home = Home::Splash;
    /// A token the server refused whose sign-out failed: it never brings the shell back.
    QString m_refusedToken;
    /// The ended session's sign-out runs: the splash shows, neither its pages nor a sign-in
    /// that the sign-out would end.
    bool m_ending = false;
    KNavigator *m_navigator = nullptr;
    QWidget *m_homeSlot = nullptr;
    QPointer<QWidget> m_homeWidget;
};
