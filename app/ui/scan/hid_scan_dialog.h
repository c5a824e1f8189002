#pragma once

#include "core/scan_table.h"

#include <QElapsedTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

/// Opens the 2D reader's test dialog over the window of `context` (an in-window dialog that an
/// outside click or Esc closes) and completes when it closes. The destination shown is the
/// scanner's active target at the moment of the call. Catches its own failures. UI thread.
QCoro::Task<void> showHidScanDialog(QWidget *context);

/// The reader's test dialog: while it is open it holds the scanner's probe, so every burst is
/// shown here (raw text with control characters made visible, normalised text, repaired
/// layout, ending, speed) and reaches no screen. Codes typed into its field and submitted are
/// shown as typed, with the typing speed. Also the destination on the screen below, the last
/// scan and a short help. All texts are plain text. Owned by the overlay that shows it; UI
/// thread.
class HidScanDialog final : public QWidget {
    Q_OBJECT
public:
    explicit HidScanDialog(QString destLabel, QWidget *parent = nullptr);
    ~HidScanDialog() override;

    [[nodiscard]] const std::optional<ScanRead> &shownRead() const { return m_shownRead; }
    [[nodiscard]] bool fromScanner() const { return m_fromScanner; }

    /// Gives the scanner's probe back (on closing; the destructor does it too).
    void release();

    /// The speed row's text for a read ("reader (8.0 ms/char)").
    [[nodiscard]] static QString speedText(double msPerChar, bool fromScanner);

private:
    void onProbe(const ScanRead &read);
    void onChanged();
    void manual(const QString &text);
    void showRead();
    void showLast();
    QLabel *addRow(int row, const QString &captionKey, const QString &name, bool mono);

    QString m_destLabel;
    QLineEdit *m_field = nullptr;
    QWidget *m_rows = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_raw = nullptr;
    QLabel *m_norm = nullptr;
    QLabel *m_layout = nullptr;
    QLabel *m_suffix = nullptr;
    QLabel *m_speed = nullptr;
    QLabel *m_last = nullptr;
    std::optional<ScanRead> m_shownRead;
    bool m_fromScanner = false;
    qint64 m_firstChangeMs = 0;
    qint64 m_lastChangeMs = 0;
    int m_changeCount = 0;
    QElapsedTimer m_watch;
    bool m_holdsProbe = false;
};
