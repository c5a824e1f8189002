#pragma once

#include "core/scan_burst_detector.h"
#include "core/scan_table.h"
#include "core/single_instance.h"
#include "ui/modules/media_port.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class HidScanTarget;
class QKeyEvent;
class QLineEdit;
class QTimer;
class QWidget;

/// The keyboard-wedge 2D reader of the whole program. A reader in USB keyboard mode types each
/// code as a fast burst of key presses; the scanner watches every key press of the program
/// (an application-wide event filter that sees each key once, at its window, before the
/// focused widget), tells bursts from typing with a `ScanBurstDetector`, normalises them with
/// `scanNormalize` and hands each read to the accepting `HidScanTarget` of highest priority
/// (the later registered on a tie). Typing in an ordinary text field never produces scans;
/// characters of a burst still reach the focused widget, and the target's own field is cleaned
/// of them. While the test dialog is open its probe takes every burst and no screen gets one.
///
/// Owned by the composition root (`KServices`); the key filter is installed with the first
/// target or the first opening of the test dialog and stays. Notifies `changed()` when the
/// targets, the last read or the probe change. Scanned texts are data: logs carry their length,
/// ending and layout only. UI thread.
class HidScanner final : public QObject, public KSingleInstance<HidScanner> {
    Q_OBJECT
public:
    /// Where the keyboard focus was when a burst began.
    enum class FieldKind {
        None,  ///< no text field has the focus
        Text,  ///< an ordinary text field has it
        Scan,  ///< the own field of a registered target has it
        Probe, ///< the test dialog is open
    };
    struct Field {
        FieldKind kind = FieldKind::None;
        QPointer<HidScanTarget> target; ///< for kind Scan
    };
    using Probe = std::function<void(const ScanRead &read)>;

    explicit HidScanner(QObject *parent = nullptr);
    ~HidScanner() override;

    /// Installs the key filter on the application, once; later calls do nothing.
    void install();
    [[nodiscard]] bool installed() const { return m_installed; }

    /// Hands a read to the active target (flash, feedback, handler); false when none accepts.
    /// The read becomes `lastRead` either way.
    bool deliver(const ScanRead &read);
    /// The active target: shown, accepting, highest priority, later registration on a tie.
    [[nodiscard]] HidScanTarget *activeTarget() const;
    /// Its label in the session language, "" when there is none.
    [[nodiscard]] QString activeLabel() const;
    [[nodiscard]] QList<HidScanTarget *> targets() const;

    /// The test dialog's probe: while set, every burst goes to it and to no target.
    void setProbe(Probe probe);
    void clearProbe();
    [[nodiscard]] bool hasProbe() const { return bool(m_probe); }

    [[nodiscard]] const std::optional<ScanRead> &lastRead() const { return m_lastRead; }
    [[nodiscard]] const QString &lastLabel() const { return m_lastLabel; }

    /// Flashes every scan button of the program.
    void flash();
    [[nodiscard]] int flashCount() const { return m_flashCount; }

    /// Plays the short "alert" or "click" cue; failures are ignored.
    void playCue(bool alert);

    /// The burst detector (created on first use).
    [[nodiscard]] ScanBurstDetector &detector();
    /// The focus classification now.
    [[nodiscard]] Field focusField() const;
    /// What a key press does: true when it is consumed (a burst's Enter or Tab, a late reader
    /// Enter). Called by the key filter; tests call it with synthesized events too.
    bool handleKey(const QKeyEvent &event);

    /// What a finished burst does: normalised, to the probe when the test dialog is open, else
    /// (after cleaning the target's own field) recorded as a reader configuration code or
    /// delivered. The detector calls it.
    void handleBurst(const QString &raw, const QString &suffix, int count, double msPerChar);

    /// Removes, 250 ms from now, characters of a burst that reached `field` late.
    static void stripLateTail(QLineEdit *field, const QString &raw);

Q_SIGNALS:
    /// Targets, last read or probe changed.
    void changed();
    /// A delivery flashed the scan buttons; `count` is the new flash count.
    void flashed(int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class HidScanTarget;
    void registerTarget(HidScanTarget *target);
    void unregisterTarget(HidScanTarget *target);
    [[nodiscard]] double now(const QKeyEvent &event) const;

    bool m_installed = false;
    QList<QPointer<HidScanTarget>> m_targets; // registration order
    /// Not a load: the registration order given to the next target.
    int m_nextOrder = 0;
    std::unique_ptr<ScanBurstDetector> m_det;
    QTimer *m_silence = nullptr;
    QElapsedTimer m_clock;
    std::optional<Field> m_captured;
    std::optional<ScanRead> m_lastRead;
    QString m_lastLabel;
    Probe m_probe;
    int m_flashCount = 0;
    std::unique_ptr<KSoundCuePort> m_click;
    std::unique_ptr<KSoundCuePort> m_alert;
};
