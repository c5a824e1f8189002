#pragma once

/// The monthly management report: one month's report (`MonthlyReportScreen`) and the lines
/// behind its figures (`MonthlyReportListScreen`), both opened through their route keys with
/// `KNav::open` (the report's arguments: `month`; the list's: `month`, `side`, `scope`, `dept`,
/// `cat`, `status`); and the department performance dashboard (`DepartmentPerformanceScreen`,
/// its arguments `department`, `period`, `date`, `month`, `year`, `from`, `to`).
namespace monthly_report {
inline constexpr char kReportRoute[] = "monthly_report";
inline constexpr char kListRoute[] = "monthly_report_list";
inline constexpr char kPerformanceRoute[] = "department_performance";
} // namespace monthly_report
