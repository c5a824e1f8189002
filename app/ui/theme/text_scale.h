#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class KSession;

/// The application text scale: one of four steps on top of the system's text size, chosen per
/// user and stored in the preferences ("brisel_text_scale" for anyone on this computer,
/// "brisel_text_scale_u<id>" per user; a QA session stores nothing). The effective factor
/// (system × step, within 0.8..2.2) goes to `KTheme::apply` together with the session
/// language, which scales the application font and every pixel size of the style sheet.
/// One process-wide instance; `attach()` (called once by the composition root) loads the scale
/// on every session change and re-applies the theme. UI thread only; preference failures are
/// swallowed.
class KTextScale final : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<double, 4> kSteps{0.9, 1.0, 1.15, 1.3};
    static constexpr double kMinFactor = 0.8;
    static constexpr double kMaxFactor = 2.2;

    [[nodiscard]] static KTextScale &instance();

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

    void set(double x);
    void load();
    void bigger();
    void smaller();
    void reset() { set(1.0); }

    /// Connects the session's changes to `load` and the theme (once per session object) and
    /// applies the current state.
    void attach();
    /// Applies the theme at the current factor and session language.
    void apply() const;

Q_SIGNALS:
    void valueChanged(double value);

private:
    using QObject::QObject;
    void setValue(double step);

    double m_value = 1.0;
    QPointer<KSession> m_attachedTo;
};

/// The text-size picker: four chips (small … extra large), each label drawn at its own size,
/// and a hint naming the keyboard shortcuts with `mod` as the modifier sign. Choosing a chip
/// sets `KTextScale`. Child view keys: "ts-chip-0" … "ts-chip-3". UI thread only.
class KTextScalePicker final : public QWidget {
    Q_OBJECT
public:
    explicit KTextScalePicker(QString mod = QStringLiteral("Ctrl"), QWidget *parent = nullptr);

private:
    void rebuild();

    QString m_mod;
};
