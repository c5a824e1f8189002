#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

/// Opens the comparison chart of `key` (a figure of a business area compared between two
/// periods, every text from the server): from 900 px wide a dialog with `title` in its header,
/// narrower a page with `title` in its bar. Completes when it is closed. UI thread.
QCoro::Task<void> showGenericChart(QWidget *context, QString key, QString title);

/// Opens the finance chart (receivables against payables over two periods, every text but two
/// from the server): from 900 px wide a dialog of at most 1080 × 900 that a click outside
/// closes, narrower a page with `title` in its bar. Completes when it is closed. UI thread.
QCoro::Task<void> showFinanceChart(QWidget *context, QString title);
