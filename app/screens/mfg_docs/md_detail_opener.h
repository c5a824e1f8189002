#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

/// Opens a document (`kind` "dn" or "inv", `id` ≥ 1) over `from`: a side panel when `wide`,
/// else a page on `from`'s navigator. Completes with true when the document changed (the
/// caller then reloads its list). UI thread; `from` may be gone when it completes.
QCoro::Task<bool> mdShowDetail(QWidget *from, QString kind, qint64 id, bool wide);
