#pragma once

#include "screens/management/model/reports_panel_page.h"
#include "screens/management/v19_frame.h"
#include "ui/kit/tappable.h"

#include <QString>
#include <QWidget>

#include <optional>

#include <QCoro/QCoroTask>

class KLucide;

namespace area::management {

/// One figure card of the reports panel: the caption, the figure and the note at the left,
/// the change pill and the destination mark (a chevron for a native destination, else the
/// external-link mark) at the right, on a white card that reacts to a tap. Painted but the
/// mark. Owned by its page; UI thread.
class ReportsCardView final : public KTappable {
    Q_OBJECT
public:
    static constexpr int kPadding = 14;
    static constexpr int kRadius = 12;
    static constexpr int kMarkSide = 16;
    static constexpr int kGap = 10;
    static constexpr qreal kTitlePx = 13;
    static constexpr qreal kValuePx = 22;
    static constexpr qreal kHintPx = 12;
    static constexpr qreal kPillPx = 12;
    static constexpr int kHintLines = 2;

    explicit ReportsCardView(ReportsCard card, QWidget *parent = nullptr);
    [[nodiscard]] const ReportsCard &card() const { return m_card; }
    [[nodiscard]] KLucide *mark() const { return m_mark; }
    /// The pill's colour (the tone's).
    [[nodiscard]] QColor pillColor() const;
    /// The hint's lines as painted at the card's width.
    [[nodiscard]] QStringList hintLines() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] QSize pillSize() const;
    [[nodiscard]] int textWidth(int width) const;
    [[nodiscard]] QStringList hintLinesAt(int width) const;

    ReportsCard m_card;
    KLucide *m_mark;
};

/// The operations by month: one column per month of equal width, the previous period's bar
/// (grey, 5 px) and the period's (blue, 7 px) a pixel apart at the bottom, each as high as its
/// number over the page's scale (the largest bar `kBarSpan` px), and the month's caption under
/// them. Painted. Owned by its panel; UI thread.
class ReportsBarChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 140;
    static constexpr int kPreviousWidth = 5;
    static constexpr int kValueWidth = 7;
    static constexpr int kBarGap = 1;
    static constexpr int kLabelGap = 4;
    static constexpr qreal kLabelPx = 9.5;

    explicit ReportsBarChart(ReportsPanelPage page, QWidget *parent = nullptr);
    /// The bars as painted: the previous period's and the period's rectangle of each month.
    [[nodiscard]] QList<std::pair<QRect, QRect>> bars() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int baseline() const;

    ReportsPanelPage m_page;
};

/// The company's key figures for one period against the previous one: the hero with both
/// periods, the year and month drop-downs (a choice asks for that period, the shown page
/// staying until the answer; the first request leaves the period to the server), the figure
/// cards (each opens its native report or its web page), the operations by month when there
/// are any and the page on the web. Posts nothing. Owned by its navigator page; UI thread.
class ReportsPanelScreen final : public V19Data {
    Q_OBJECT
public:
    static constexpr int kPeriodGap = 8;
    static constexpr int kCardGap = 8;

    explicit ReportsPanelScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<ReportsPanelPage> &page() const { return m_page; }
    [[nodiscard]] const ReportsPanelQuery &panelQuery() const { return m_query; }

    /// A choice of the drop-downs: the year's value, the month's key.
    void chooseYear(qint64 year);
    void chooseMonth(const QString &month);
    /// Opens a card's destination: "native_page" and "delivery_history" through the
    /// dispatcher (the destination's id and arguments, the card's web page), anything else
    /// the card's web page when it is trusted. Completes when the opening has.
    QCoro::Task<void> openCard(ReportsCard card);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    ReportsPanelQuery m_query;
    std::optional<ReportsPanelPage> m_page;
};

} // namespace area::management
