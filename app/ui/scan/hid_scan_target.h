#pragma once

#include "core/scan_table.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <concepts>
#include <functional>
#include <type_traits>
#include <variant>

class QLineEdit;
class QWidget;

/// What a screen declares to take codes from the 2D reader: whom a scan is for (`labels` per
/// language, `id` as the last fallback), how eager it is (`priority`: 0 ordinary screens, 20
/// the stock operator station, 50 the badge reader, 100 the QR scan page), when it accepts
/// (`acceptWhen`), its own text field if it has one, and the handler.
///
/// A `QObject` child of the screen widget it serves: it registers with `HidScanner` when made
/// and unregisters when destroyed. The screen's `HidScanButton`s find it as the nearest target
/// among their ancestors' children and show whether it is ready.
///
/// The handler gets the normalised text and the read; it answers at once or returns a task.
/// While a task runs the target does not accept (the next scan goes to the next accepting
/// target), and its failure, like an exception thrown at once, shows the error feedback.
/// Handlers must still apply their own rules to the text (hosts, shapes): it is outside input.
/// UI thread.
class HidScanTarget final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &text, const ScanRead &read)>;
    using AsyncHandler = std::function<QCoro::Task<void>(QString text, ScanRead read)>;

    struct Options {
        QString id;
        /// Language code → name of the destination shown in the test dialog.
        QHash<QString, QString> labels;
        int priority = 0;
        /// When set, the target accepts only while it answers true (an exception: false).
        std::function<bool()> acceptWhen;
        /// The target's own text field, if any.
        QLineEdit *field = nullptr;
        /// Endings ("enter", "tab") that the own field handles itself.
        QStringList fieldSuffixes = {QStringLiteral("enter")};
        /// Click and "Code received" notice on delivery.
        bool feedback = true;
    };

    /// `onScan` is called with (text, read) and returns nothing or a `QCoro::Task<void>`.
    template <typename F>
        requires std::invocable<F &, QString, ScanRead>
    HidScanTarget(QWidget *screen, Options options, F onScan)
        : HidScanTarget(screen, std::move(options))
    {
        if constexpr (std::is_same_v<std::invoke_result_t<F &, QString, ScanRead>,
                                     QCoro::Task<void>>)
            m_onScan = AsyncHandler(std::move(onScan));
        else
            m_onScan = Handler(std::move(onScan));
    }
    ~HidScanTarget() override;

    /// The nearest target above `widget`: a target child of the widget or of an ancestor.
    [[nodiscard]] static HidScanTarget *nearest(const QWidget *widget);
    /// A label out of `labels` for a language: its own; "en" for the extra languages and "jp"
    /// for any other; then "en"; then `id`.
    [[nodiscard]] static QString labelFor(const QHash<QString, QString> &labels, const QString &id,
                                          const QString &lang);

    [[nodiscard]] QWidget *screen() const { return m_screen; }
    [[nodiscard]] const QString &id() const { return m_options.id; }
    [[nodiscard]] int priority() const { return m_options.priority; }
    [[nodiscard]] bool feedback() const { return m_options.feedback; }
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] const QStringList &fieldSuffixes() const { return m_options.fieldSuffixes; }
    [[nodiscard]] int order() const { return m_order; }
    /// The label in the session language.
    [[nodiscard]] QString label() const;

    /// The screen still exists and is visible.
    [[nodiscard]] bool isShown() const;
    /// Topmost (nothing over the screen), not handling, and `acceptWhen` holds.
    [[nodiscard]] bool acceptsNow() const;
    /// `acceptsNow` as of the last refresh: what the scan buttons show.
    [[nodiscard]] bool ready() const { return m_ready; }
    /// Re-reads `acceptsNow`; screens call it when what `acceptWhen` reads has changed (page
    /// and overlay changes and handling refresh by themselves).
    void refresh();

    [[nodiscard]] bool handling() const { return m_handling; }
    void setHandling(bool handling);
    /// Flashes the scan buttons of the whole program.
    void flash();

    /// Hands a read to the handler (the scanner calls it).
    void handle(const ScanRead &read);

Q_SIGNALS:
    void readyChanged(bool ready);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HidScanTarget(QWidget *screen, Options options);
    friend class HidScanner;

    QPointer<QWidget> m_screen;
    QPointer<QLineEdit> m_field;
    Options m_options;
    std::variant<Handler, AsyncHandler> m_onScan;
    /// Not a load: the target's registration order with the scanner (the newest takes scans).
    int m_order = 0;
    bool m_handling = false;
    bool m_ready = false;
};
