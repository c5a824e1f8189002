#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

/// The colour of a snack bar.
enum class KSnackTone {
    Neutral, ///< dark grey: information
    Success, ///< green: an action worked
    Failure, ///< red: an action or a reload failed
    Teal,    ///< teal with bold text: the floor's "recorded as" notice
};

/// A short message floating above the bottom of a window, drawn inside it (so it shows in
/// `grab()` and QA screenshots), raised over what is open when it appears. One per window at a
/// time: a new one replaces the shown one at once. It hides itself after its duration. The
/// text is shown as plain text. Owned by the window; UI thread.
///
/// Besides the three tones a bar may take any background (`KTheme::kSnackPositive`,
/// `kSnackInfo` …) and one action button at its right (Undo):
///
///     KSnackBar::show(this, tr("common_saved"), KTheme::kSnackPositive);
///     KSnackBar::show(this, text)->setAction(undoText, [=] { restore(); });
///
/// Pressing the action runs its callback once and closes the bar.
class KSnackBar final : public QWidget {
    Q_OBJECT
public:
    /// Shows `text` in the window of `anyInWindow`, replacing the current snack bar there.
    static KSnackBar *show(QWidget *anyInWindow, const QString &text,
                           KSnackTone tone = KSnackTone::Neutral, int durationMs = 4000);
    /// The same with any background colour (text stays white).
    static KSnackBar *show(QWidget *anyInWindow, const QString &text, const QColor &background,
                           int durationMs = 4000);
    /// Hides the current snack bar of that window, if any.
    static void hide(QWidget *anyInWindow);
    /// The snack bar shown in that window, or null.
    [[nodiscard]] static KSnackBar *current(const QWidget *anyInWindow);

    [[nodiscard]] QString text() const;
    [[nodiscard]] KSnackTone tone() const { return m_tone; }
    [[nodiscard]] QColor background() const { return m_background; }

    /// Adds the action button (plain text `label`, view key `viewKey`, in `textColor`; white
    /// when invalid): pressing it runs `onPress` once and closes the bar. A second call
    /// replaces the first. Returns the bar.
    KSnackBar *setAction(const QString &label, std::function<void()> onPress,
                         const QString &viewKey = QStringLiteral("snack-action"),
                         const QColor &textColor = QColor());
    /// The action button, or null.
    [[nodiscard]] QPushButton *actionButton() const { return m_action; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KSnackBar(QWidget *window, const QString &text, KSnackTone tone, const QColor &background,
              int durationMs);
    static KSnackBar *open(QWidget *anyInWindow, const QString &text, KSnackTone tone,
                           const QColor &background, int durationMs);
    void place();

    KSnackTone m_tone;
    QColor m_background;
    QLabel *m_label = nullptr;
    QPushButton *m_action = nullptr;
    std::function<void()> m_onAction;
    QTimer *m_timer = nullptr;
};
