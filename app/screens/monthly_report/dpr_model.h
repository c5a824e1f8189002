#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/department_performance_page.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

/// The department performance dashboard's model side: the query kept between loads and how
/// each control and answer changes it, the tolerant readers, tones and colours of the blocks,
/// and the rule that decides which blocks share a row. Widget-free; UI thread.
namespace dpr {

/// Query parameters in the order they are sent, every value a text.
using Params = kjson::Object;

/// The query of one load, as the screen's controls ask for it.
struct LoadInputs {
    /// Another department (its id as text).
    std::optional<QString> department;
    /// Sends the shown report's snapshot along (a department switch).
    bool keepSnapshot = false;
    /// Another period: replaces every kept key but the department.
    std::optional<Params> period;
};

/// The query parameters kept between loads (never the snapshot).
class Query {
public:
    /// The route's `department`, `period`, `date`, `month`, `year`, `from`, `to` that are not
    /// empty.
    explicit Query(const kjson::Object &args = {});

    [[nodiscard]] const Params &values() const { return m_values; }
    /// Applies a load's inputs and gives the request's query (with `snapshot` when asked for
    /// and known).
    [[nodiscard]] kjson::Object begin(const LoadInputs &inputs, const QString &snapshot);
    /// Brings the kept query in step with a page: its department, its period's mode, its
    /// non-empty date, month and year, and for a custom period its first and last day.
    void apply(const area::monthly_report::DepartmentPerformancePage &page);

private:
    Params m_values;
};

/// The period a mode chip asks for (none: the mode shown). `today` is the local date.
[[nodiscard]] std::optional<Params>
modePeriod(const area::monthly_report::DepartmentPerformancePage &page, const QString &mode,
           QDate today);
/// The period of a picked day in the shown mode.
[[nodiscard]] Params dayPeriod(const area::monthly_report::DepartmentPerformancePage &page,
                               QDate day);
/// The period of a picked custom range.
[[nodiscard]] Params rangePeriod(QDate first, QDate last);

/// Whether a block may share a row with a neighbour of the same type.
[[nodiscard]] bool canPair(const area::monthly_report::DprBlock &block);
/// The rows of a block list at `width`: one index, or two that stand side by side.
[[nodiscard]] QList<QList<int>> layoutRows(const QList<area::monthly_report::DprBlock> &blocks,
                                           int width);

/// The colours of a tone word: its main colour (`fg`, `line`) on its soft wash (`bg`); any
/// other word blue.
[[nodiscard]] KToneColors tone(const QString &word);
/// "#RRGGBB" or "RRGGBB" as an opaque colour; anything else the default blue.
[[nodiscard]] QColor hex(const QString &text);
/// The width of one of `n` tiles side by side with 8-pixel gaps.
[[nodiscard]] int colW(int n, int width);
/// The icon name of an icon word: a built-in outlined icon for the dashboard's words, else the
/// Font Awesome class "fas fa-<word>" (empty name).
[[nodiscard]] QString iconName(const QString &word);
/// The first grapheme of `text`, upper-cased; "?" for an empty text.
[[nodiscard]] QString initial(const QString &text);

} // namespace dpr
