#pragma once

// The staff multi-board's header pieces: the board titles, the key figures with their tones,
// and the live worked-time cell of a working person.

#include "core/json.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/staff_page.h"

#include <functional>

class PeopleV2View;

namespace people_v2 {

/// The board's title and subtitle (copy texts, empty when the server sends none) and its icon.
struct BoardTitles {
    QString title;
    QString subtitle;
    VaduIcon icon;
};

/// One key figure of the header: label and value texts and a tone name ("green", "amber",
/// "red", "blue", "violet"; anything else draws as "slate").
struct KeyFigure {
    QString label;
    QString value;
    QString tone;
    bool operator==(const KeyFigure &) const = default;
};

/// The value colour of a tone name, compared exactly ("GREEN" is slate).
[[nodiscard]] QColor kpiColor(const QString &tone);

/// The worked time of a person as the staff board shows it: with an open work span
/// (`worked_open_ts` of 1 or more, Unix seconds) `worked_base` minutes plus the minutes since it
/// opened, in the hours-and-minutes form; else the text of `worked`, else "--".
[[nodiscard]] QString workedText(const StaffPerson &person, qint64 nowSec);

} // namespace people_v2

/// A working person's worked time, one centred line that is made again and repainted only when
/// the view's clock pulse moves (every 30 ticks and after each load); the view is not rebuilt.
/// Counts its paints for the tests. UI thread.
class PeopleWorkedCell final : public V2Item {
    Q_OBJECT
public:
    PeopleWorkedCell(PeopleV2View &view, people_v2::StaffPerson person, V2TextStyle style);

    [[nodiscard]] QString text() const;
    [[nodiscard]] int paints() const { return m_paints; }
    [[nodiscard]] qreal naturalWidth() const override;
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void remake();

    PeopleV2View &m_view;
    people_v2::StaffPerson m_person;
    V2TextStyle m_style;
    V2Text *m_line = nullptr;
    int m_paints = 0;
};
