#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

/// Opens a document (`kind` "dn" or "inv", `id` ≥ 1) over `from`: a side panel at the right
/// edge when `wide` (760 pixels for a delivery note, 820 for an invoice, at most 96 % of the
/// window), else a page on `from`'s navigator. Completes with true when an action succeeded
/// while it was open (the caller then reloads its list). UI thread; `from` may be gone when it
/// completes.
QCoro::Task<bool> mdShowDetail(QWidget *from, QString kind, qint64 id, bool wide);

/// The width of the document panel of `kind` in a window `windowWidth` wide.
[[nodiscard]] int mdPanelWidth(const QString &kind, int windowWidth);
