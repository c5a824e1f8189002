#pragma once

#include <QList>

class QWidget;

/// `widgets` one under the other, `spacing` apart and without margins; null ones are left out.
[[nodiscard]] QWidget *tasksColumn(const QList<QWidget *> &widgets, int spacing);
/// `widgets` side by side from the left, `spacing` apart and without margins, the rest of the
/// width empty; null ones are left out.
[[nodiscard]] QWidget *tasksRow(const QList<QWidget *> &widgets, int spacing);
