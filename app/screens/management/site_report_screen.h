#pragma once

#include "screens/management/model/site_report_page.h"
#include "screens/management/v19_frame.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace area::management {

/// The day's insight as plain text: wrapped at the width, each line break of the text
/// starting a line, lines `SiteReportScreen::kInsightLineHeight` times the font's height
/// apart. Painted. Owned by its panel; UI thread.
class SiteInsightText final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kPx = 13.5;

    explicit SiteInsightText(QString text, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] static QFont textFont();
    /// The lines at `width` and the top of each.
    [[nodiscard]] QList<std::pair<QString, qreal>> layoutLines(int width) const;

    QString m_text;
};

/// One day of the web site's chat assistant: the hero, the day between its two arrows, the
/// quick chips for today and yesterday, the day's error, its four key figures, the insight,
/// the conversations by language and department, and the day's conversations, with the page
/// on the web. The arrows and the chips start from the page shown (two quick presses move one
/// day) and reload in place: the day shown stays until the answer. Posts nothing. Owned by its
/// navigator page; UI thread.
class SiteReportScreen final : public V19Data {
    Q_OBJECT
public:
    static constexpr qreal kDayPx = 16;
    static constexpr qreal kInsightLineHeight = 1.5;

    /// `date` of the form YYYY-MM-DD is the day asked for; any other lets the server choose.
    explicit SiteReportScreen(const QString &date = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<SiteReportPage> &page() const { return m_page; }
    /// The day asked for ("" while the server chooses).
    [[nodiscard]] const QString &date() const { return m_date; }

    /// One day back (-1) or forward (+1) from the page shown; nothing when the page's day is
    /// not a calendar day, or forward from the server's today.
    void step(int delta);
    /// The page's today (true) or yesterday (false).
    void jump(bool today);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    void ask(const QString &date);

    QString m_date;
    std::optional<SiteReportPage> m_page;
};

} // namespace area::management
