#pragma once

#include "core/json.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

/// Opens a new attendance request prefilled from a map ("kind", "date", "minutes").
using ClockOpenRequest = std::function<QCoro::Task<void>(kjson::Object prefill)>;
/// Opens an absolute link in the program (or the browser).
using ClockOpenUrl = std::function<QCoro::Task<void>(QString url)>;

/// What happens after the server accepted a punch: the result dialog with the server's texts
/// and, as the user picks, the follow-up — an overtime request (`openRequest`), a shortfall
/// report or a pending justification (`openUrl`, absolute), or a holiday-work request posted to
/// the attendance endpoint and answered in a second, blocking dialog. `context` is the screen
/// that punched: once it is gone or hidden the flow stops without showing anything. Only the
/// holiday-work request's `KApiError` is caught (it becomes the notice dialog); other failures
/// reach the caller. UI thread.
QCoro::Task<void> runClockResultFlow(QWidget *context, kjson::Object answer, QString lang,
                                     ClockOpenRequest openRequest, ClockOpenUrl openUrl);
