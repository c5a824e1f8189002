#pragma once

#include "core/single_instance.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class KSession;

/// The application text scale: one of four steps (0.9, 1.0, 1.15, 1.3) on top of the system's
/// text size, chosen per user and stored in the preferences ("brisel_text_scale" for anyone on
/// this computer, "brisel_text_scale_u<id>" per user; a QA session stores nothing).
///
/// The effective factor (system × step, kept within 0.8..2.2) reaches every page through
/// `KTheme::apply` together with the session language: it scales the application font and
/// every pixel size of the style sheet, so no widget needs to follow it itself.
///
/// How the program uses it:
/// - Start-up (once the session is loaded): `KTextScale::instance().attach()`. It loads the
///   scale, applies the theme and connects the session's changes to `load` + re-apply. Calling
///   it again (a retried start-up) adds no second connection, so one session change always
///   makes exactly one load.
/// - The window: `KTextScale::installShortcuts(window)` for Ctrl+= / Ctrl+- / Ctrl+0.
/// - Settings screens: `KTextScalePicker`.
///
/// Owned by the composition root (`KServices`). UI thread only. The preferences store is
/// synchronous, so every operation is complete on return; preference failures are swallowed and
/// leave the value valid.
class KTextScale final : public QObject, public KSingleInstance<KTextScale> {
    Q_OBJECT
public:
    KTextScale() = default;
    static constexpr std::array<double, 4> kSteps{0.9, 1.0, 1.15, 1.3};
    static constexpr double kMinFactor = 0.8;
    static constexpr double kMaxFactor = 2.2;

    /// The current step (initially 1.0).
    [[nodiscard]] double value() const { return m_value; }
    /// The nearest step's index; ties keep the earlier best, starting from 1.0.
    [[nodiscard]] static int indexOf(double x);
    /// system × value, kept within 0.8..2.2.
    [[nodiscard]] double factor() const;

    /// The desktop's own text factor: 1.0 on Linux, where Qt's high-DPI scaling already carries
    /// it. Tests set other values.
    [[nodiscard]] static double systemFactor();
    static void setSystemFactor(double factor);

    /// Takes the nearest step, notifies, re-applies the theme and (outside a QA session) stores
    /// it as the shared default and as the signed-in user's own.
    void set(double x);
    /// The user's own step, else the shared default, else 1.0; a QA session always gets 1.0.
    /// Emits `loaded()` afterwards, changed or not.
    void load();
    void bigger();
    void smaller();
    void reset() { set(1.0); }

    /// Follows the current `KSession`: connects its changes to `load` and a theme re-apply (once
    /// per session object, however often it is called), then loads and applies.
    void attach();
    /// Applies the theme at the current factor and session language.
    void apply() const;

    /// Adds the text-size keys to a window: Ctrl+= (also Ctrl+Shift+=, Ctrl++ and keypad +,
    /// Ctrl+Shift+;) bigger, Ctrl+- (and keypad -) smaller, Ctrl+0 (and keypad 0) reset. The
    /// shortcuts are children of `window`.
    static void installShortcuts(QWidget *window);

Q_SIGNALS:
    void valueChanged(double value);
    /// After every `load`.
    void loaded();

private:
    void setValue(double step);

    double m_value = 1.0;
    QPointer<KSession> m_attachedTo;
};

/// The text-size picker: four chips (small … extra large), each label drawn at its own size,
/// and a hint naming the keyboard shortcuts with `mod` as the modifier sign. Choosing a chip
/// sets `KTextScale`; the selection follows every change of the value. View keys: "ts-chip-0"
/// … "ts-chip-3", "ts-hint". UI thread only.
class KTextScalePicker final : public QWidget {
    Q_OBJECT
public:
    explicit KTextScalePicker(QString mod = QStringLiteral("Ctrl"), QWidget *parent = nullptr);

private:
    void rebuild();

    QString m_mod;
};
