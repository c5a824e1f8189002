#pragma once

#include "core/json.h"

#include <QMetaType>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

/// The button pressed in the clock result dialog.
enum class ClockResultChoice { primary, secondary, early, shortfall, justification };
Q_DECLARE_METATYPE(ClockResultChoice)

/// "ClockResultChoice." followed by the value's name.
[[nodiscard]] QString clockResultChoiceName(ClockResultChoice choice);

/// The content of the clock result dialog: the server's title and body, the follow-up parts
/// its `modalFlow` turns on (early leave, shortfall alert, pending justification) and their
/// buttons, framed in the tones of `variant` ("in", "out", "interval"). It lives in an overlay
/// and closes it with a `ClockResultChoice`. UI thread.
class ClockResultModal final : public QWidget {
    Q_OBJECT
public:
    ClockResultModal(const QString &title, const QString &body, const QString &variant,
                     std::optional<kjson::Object> modalFlow, const QString &lang,
                     QWidget *parent = nullptr);

    /// Whether only the buttons may close the dialog (`blocking` exactly true).
    [[nodiscard]] static bool isBlocking(const std::optional<kjson::Object> &modalFlow);
    /// A whole number above 0 in the member's text form, else 0 ("2.5", "x" and absent: 0).
    [[nodiscard]] static qint64 positiveWhole(const kjson::Value *value);

private:
    void finish(ClockResultChoice choice);
};

/// Opens the clock result dialog over `context`'s window; completes with the pressed button,
/// or nothing when it was closed. Unless `modalFlow` is blocking, outside taps, back and the
/// close button close it.
QCoro::Task<std::optional<ClockResultChoice>>
showClockResultModal(QWidget *context, QString body, std::optional<kjson::Object> modalFlow,
                     QString lang, QString title, QString variant);
