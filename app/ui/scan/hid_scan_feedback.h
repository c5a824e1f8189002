#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

/// What a delivery or a failed handler shows and sounds: a short cue ("click" or "alert") and
/// the notice "Code received" or the error text near the top of the window. There is no haptic
/// feedback on the desktop. Sound failures are ignored; without a window no notice shows.
/// UI thread.
class HidScanFeedback final {
public:
    HidScanFeedback() = delete;

    /// Click and the "received" notice in the window of `context`.
    static void received(QWidget *context);
    /// Alert and the "error" notice in the window of `context`.
    static void error(QWidget *context);

    /// Distance of the notice from the top of the window (below the window's top inset).
    static constexpr int kNoticeTop = 68;
    static constexpr int kNoticeMs = 1300;
};

/// The short notice of the scanner: a dark slate card with white plain text, centred between
/// 12-pixel margins at `kNoticeTop`. A child of the top-level window that lets every mouse
/// event through (not an overlay: it takes no input and covers no page). One at a time in the
/// whole program: showing one removes the current one. It removes itself after 1.3 s while it
/// is still the current one. objectName "hid-scan-notice". Owned by its window; UI thread.
class ScanNotice final : public QWidget {
    Q_OBJECT
public:
    /// Shows `text` in the window of `context`, replacing the current notice; null without a
    /// window.
    static ScanNotice *show(QWidget *context, const QString &text);
    /// The notice shown now, or null.
    [[nodiscard]] static ScanNotice *current();

    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScanNotice(QWidget *window, const QString &text);
    void place();

    QLabel *m_label;
};
