#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

/// The colour of a snack bar.
enum class KSnackTone {
    Neutral, ///< dark grey: information
    Success, ///< green: an action worked
    Failure, ///< red: an action or a reload failed
};

/// A short message floating above the bottom of a window, drawn inside it (so it shows in
/// `grab()` and QA screenshots), raised over what is open when it appears. One per window at a
/// time: a new one replaces the shown one at once. It hides itself after its duration. The
/// text is shown as plain text. Owned by the window; UI thread.
class KSnackBar final : public QWidget {
    Q_OBJECT
public:
    /// Shows `text` in the window of `anyInWindow`, replacing the current snack bar there.
    static KSnackBar *show(QWidget *anyInWindow, const QString &text,
                           KSnackTone tone = KSnackTone::Neutral, int durationMs = 4000);
    /// Hides the current snack bar of that window, if any.
    static void hide(QWidget *anyInWindow);
    /// The snack bar shown in that window, or null.
    [[nodiscard]] static KSnackBar *current(const QWidget *anyInWindow);

    [[nodiscard]] QString text() const;
    [[nodiscard]] KSnackTone tone() const { return m_tone; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KSnackBar(QWidget *window, const QString &text, KSnackTone tone, int durationMs);
    void place();

    KSnackTone m_tone;
    QLabel *m_label = nullptr;
    QTimer *m_timer = nullptr;
};
