#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

// The demo company's department performance dashboard.

/// The page of department `department` (1–4; another id: 1) for `mode` ("day", "month",
/// "year"; "custom" from `from` to `last`) at `date`, as department_performance_page.php
/// answers it.
QJsonObject kSampleDepartmentPerformancePage(int department, const QString &mode, QDate date,
                                             QDate from = {}, QDate last = {});
