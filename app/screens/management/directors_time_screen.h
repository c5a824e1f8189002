#pragma once

#include "screens/management/model/directors_time_page.h"
#include "screens/management/v19_frame.h"
#include "ui/kit/record_row.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace area::management {

/// The directors' attendance against the time they logged on tasks over a period: the hero
/// with the period, the choice of period (a choice asks again, the shown page staying until the
/// answer), the four totals, the people with days still to explain first (or the all-clear
/// notice) and then the settled ones, and the page on the web. A person opens their page on
/// the web when it is trusted. Posts nothing. Owned by its navigator page; UI thread.
class DirectorsTimeScreen final : public V19Data {
    Q_OBJECT
public:
    static constexpr int kAvatarSide = 36;
    static constexpr int kDayChips = 6;

    /// `range` "month", "prev" or "30d" is the period asked for; anything else is "month".
    explicit DirectorsTimeScreen(const QString &range = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<DirectorsTimePage> &page() const { return m_page; }
    /// The range in use.
    [[nodiscard]] const QString &range() const { return m_range; }
    /// A choice of period: asks for it.
    void chooseRange(const QString &range);

    /// The row of a person as the lists show it: the avatar (the photo, else the name's first
    /// character on the pale ground), the chips, the end mark and the stripe of their state.
    [[nodiscard]] static KRecordRowData rowOf(const Director &person, const V19Labels &labels,
                                              const QString &key);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    void openKey(const QString &key) const;

    QString m_range;
    std::optional<DirectorsTimePage> m_page;
};

} // namespace area::management
