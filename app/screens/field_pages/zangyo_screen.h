#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/zangyo_page.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <optional>

namespace area::field_pages {

/// The tone of an overtime class: "over" red, "near" amber, anything else green.
[[nodiscard]] QColor zgTone(const QString &status);
/// The month `delta` months from `month` ("YYYY-MM", the calendar carrying the year), or ""
/// when `month` is no two whole numbers joined by "-".
[[nodiscard]] QString zgShift(const QString &month, int delta);

/// A person's progress bar: 8 px high with rounded ends, the fill in `tone` over a 12 % track
/// of it. Owned by its parent; UI thread.
class ZgBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 8;
    ZgBar(double fill, QColor tone, QWidget *parent = nullptr);
    [[nodiscard]] double fill() const { return m_fill; }
    [[nodiscard]] QColor tone() const { return m_tone; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fill;
    QColor m_tone;
};

/// The overtime page (zangyo_page.php): the month's overtime per person against the company's
/// cap, as the server classes it ("over", "near", within). Four counter tiles filter the people
/// (everybody, over, near, with absences; the filter survives reloads and month steps); a
/// person's card opens the detail sheet with the daily figures, the requests and the absences.
/// The arrows step month by month from the month shown (a newer step's answer wins; a failed
/// step keeps the month shown). Opened by the route "zangyo" with its `month`. Owned by its
/// navigator page; UI thread.
class ZangyoScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit ZangyoScreen(QString month, QWidget *parent = nullptr);

    /// The month asked for ("" for the server's month).
    [[nodiscard]] const QString &month() const { return m_month; }
    /// "", "over", "near" or "absence".
    [[nodiscard]] const QString &filter() const { return m_filter; }
    [[nodiscard]] const std::optional<ZangyoPage> &page() const { return m_page; }
    /// The people the filter lets through, in the server's order.
    [[nodiscard]] QList<ZangyoPerson> shownPeople() const;

    /// Steps from the month shown by `delta` months and loads; nothing for a month that does
    /// not read.
    void shift(int delta);
    /// A tile's tap: "" clears; any other key toggles between it and everybody.
    void tapFilter(const QString &key);
    /// Opens the detail sheet of `person` over the page.
    void showDetail(const ZangyoPerson &person);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QString l(const char *key) const;
    [[nodiscard]] QWidget *monthBar();
    [[nodiscard]] QWidget *personCard(const ZangyoPerson &person, int index);
    [[nodiscard]] QWidget *detail(const ZangyoPerson &person, const ZangyoDetail &lists) const;

    QString m_month;
    QString m_filter;
    std::optional<ZangyoPage> m_page;
};

} // namespace area::field_pages
