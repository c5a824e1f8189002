#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/mfg_payments/model/mfg_payment_lines.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class MpBtn;

/// What the lines editor needs of its page.
struct MpLinesHost {
    kjson::Labels texts; ///< the page's `t`
    MpLines *lines = nullptr;
    bool wide = false;
    bool busy = false;
    bool templateActive = false;
    std::function<void()> save;
    std::function<void()> preview;
    std::function<void()> cancel;
    /// A line was added or removed: the editor is built again.
    std::function<void()> changed;
};

/// The editor card: the payment table (the delivery line first) and the deduction table, each
/// row five inputs (a table from 900 px, boxes below) with a remove button, an add button under
/// each table, then save, preview (with an active template) and cancel. Save and preview come
/// back in `guarded`, to be disabled while the page posts. UI thread.
[[nodiscard]] QWidget *mpLinesForm(const MpLinesHost &host, QList<QPointer<MpBtn>> &guarded);
