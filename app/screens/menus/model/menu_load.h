#pragma once

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <stdexcept>

/// A menu answer of the wrong shape (a member of the wrong kind); the model keeps what it had.
struct KMenuShapeError final : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What one load of a menu model asks of the model. The hooks run only while `current()` holds
/// (the model still exists and no newer session context began since the load started).
struct KMenuLoadSteps {
    QString snapshot; ///< the stored copy's name
    QString endpoint; ///< asked with "ui_rev"
    std::function<bool()> current;
    /// The model holds an answer already (then the stored copy is not read).
    std::function<bool()> loaded;
    /// Takes an answer; throws `KMenuShapeError` when it cannot be read.
    std::function<void(const kjson::Object &)> take;
    /// After the stored copy was taken.
    std::function<void()> tookStored;
    /// After the stored copy was read and none was taken (none stored, unreadable, or the
    /// model held an answer by then); optional.
    std::function<void()> noStored;
    /// After the live answer was taken: further steps; true stores the answer as the copy.
    std::function<bool(const kjson::Object &)> tookLive;
    const QLoggingCategory &(*log)() = nullptr;
    QString tag;       ///< log prefix, e.g. "[web_menu]"
    QString failText;  ///< log text of a failed request
    QString errorWhat; ///< what the error hook is told was going on
};

/// The stored copy first while the model holds nothing (an unreadable copy is skipped), then
/// the live answer. True when the load failed while still current: the caller marks the model
/// loaded without data. Never throws.
QCoro::Task<bool> kLoadMenu(KMenuLoadSteps steps);
