#pragma once

#include <QWidget>

/// The notice shown for the retired monthly profit-and-loss report ("monthly-pl-disabled"):
/// a bar titled with the report's old name, the notice that it was retired, and a button that
/// opens the monthly report on the month the server picks. Opened by `KNav::open` for every
/// entry of the old report. Owned by its navigator page; UI thread.
class DisabledMonthlyPlScreen final : public QWidget {
    Q_OBJECT
public:
    explicit DisabledMonthlyPlScreen(QWidget *parent = nullptr);
};
