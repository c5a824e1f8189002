/*
 * Drives the generic chart screen against a local test server and checks what it asks for, what it
 * shows and how it paints. A rig opens the view in a test window under a fixed clock, and the
 * server answers with JSON built from a small settings struct at the moment a request arrives.
 * Tests therefore change the clock or the settings first, then click, settle, and read the last
 * query or the widgets by object name. Holding answers back makes their order controllable. The
 * last test keeps an older card painter as a reference and compares its pixels with the current
 * tile's.
 */
#include "screen_test_env.h"
#include "test_support.h"

#include "core/detach.h"
#include "screens/charts/charts.h"
#include "screens/charts/generic_chart_view.h"
#include "ui/kit/kpi.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <deque>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/generic_chart_page.php");

struct Doc {
    QString tag = QStringLiteral("A"); ///< the period labels, to tell answers apart
    // Sets only the flag: amounts are sent in the totals and the daily series either way, so a
    // fallback to the count is driven by this value alone.
    bool hasAmount = false;
    bool empty = false;
    QString mode = QStringLiteral("month");
    double deltaCount = 12.4;
    QJsonArray status;
    QJsonArray responsible;
};

// Builds the same answer whatever period the request named. What was asked is checked on the
// query, and which answer is on screen is told by the tag inside the labels and the `close` text.
QByteArray answer(const Doc &d)
{
    // The previous count is sent as a string on purpose of coverage: "999.5" has to be read as a
    // number and shown as 1,000, just as the numeric 1234.4 is shown as 1,234.
    QJsonObject chart{
        {"has_amount", d.hasAmount},
        {"empty", d.empty},
        {"currency", QStringLiteral("¥")},
        {"mode", d.mode},
        {"periods", QJsonObject{{"current", QJsonObject{{"label", d.tag + "-cur"}}},
                                {"previous", QJsonObject{{"label", d.tag + "-prev"}}}}},
        {"totals",
         QJsonObject{{"current", QJsonObject{{"count", 1234.4}, {"amount", 1500}}},
                     {"previous", QJsonObject{{"count", "999.5"}, {"amount", 900}}},
                     {"delta_pct", QJsonObject{{"count", d.deltaCount}, {"amount", -3.6}}}}},
        {"daily", QJsonObject{{"labels", QJsonArray{"1", "2", "3"}},
                              {"current_count", QJsonArray{3, 4, 5}},
                              {"previous_count", QJsonArray{2, 2, 2}},
                              {"current_amount", QJsonArray{300, 400, 500}},
                              {"previous_amount", QJsonArray{100, 100, 100}}}},
        {"status_breakdown", d.status},
        {"responsible_breakdown", d.responsible},
    };
    // The markup in `close` lets tests see where the text is kept raw and where it is escaped.
    QJsonObject t{{"records", "records"},
                  {"value", "value"},
                  {"quantity", "quantity"},
                  {"close", d.tag + " close <b>"},
                  {"no_data", "Nothing here"}};
    return QJsonDocument(QJsonObject{{"t", t}, {"chart", chart}}).toJson(QJsonDocument::Compact);
}

/// A chart view in a test window, its server answering `doc` (or holding the answers).
struct Rig : KScreenTestEnv {
    // The clock handed to the view reads this on every call, so assigning a new value moves time
    // for a view that is already open.
    QDateTime now;
    Doc doc;
    bool hold = false;
    // Oldest request first. The shared pointers keep the exchanges alive until a test answers
    // them.
    std::deque<std::shared_ptr<KLocalHttpExchange>> held;
    QPointer<GenericChartView> view;

    explicit Rig(QDateTime at = QDateTime(QDate(2026, 3, 15), QTime(10, 0)),
                 QSize size = {420, 860})
        : KScreenTestEnv(size), now(std::move(at))
    {
        // The clock is static, shared by all views, and must be set before `open()` because the
        // first request takes its months from it. Only one rig may live at a time, since the
        // destructor of any rig clears the clock for all.
        GenericChartView::setClock([this] { return now; });
        server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            // Both `hold` and `doc` are read when a request arrives, so a change made after
            // `open()` applies to the next request.
            if (hold)
                held.push_back(std::move(exchange));
            else
                exchange->respondJson(200, answer(doc));
        });
    }
    // The clock captures this rig, so it is replaced before the rig's members go away.
    ~Rig() override { GenericChartView::setClock({}); }

    void open()
    {
        view = new GenericChartView(QStringLiteral("attendance_month"), QStringLiteral("Chart"),
                                    false);
        place(view);
        QVERIFY(kSettle());
    }
    // Needs at least one request to the path, since the result of the lookup is dereferenced. The
    // queries compared in the tests carry no `ui_lang`; that parameter is checked on the raw
    // query.
    [[nodiscard]] QString lastQuery() const { return ownQuery(*server->lastTo(kPath)); }
    template <typename T = QWidget>
    [[nodiscard]] T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    [[nodiscard]] QString name(const QString &objectName) const
    {
        // A missing widget gives an empty name, so a comparison with expected text fails instead
        // of dereferencing null.
        QWidget *w = find(objectName);
        return w ? w->accessibleName() : QString();
    }
    /// Clicks a button and settles, with `held` answers still held back.
    void click(const QString &objectName, int held = 0)
    {
        // The parameter `held` hides the member of the same name here: it is the number of
        // requests expected to stay unanswered. With 0 the click waits for all traffic to end.
        // QVERIFY contains a plain return, so helpers that use it must return void.
        auto *button = find<QAbstractButton>(objectName);
        QVERIFY2(button, qPrintable(objectName));
        button->click();
        QVERIFY(kSettleHolding(held));
    }
    [[nodiscard]] bool highlighted(const QString &key) const
    {
        // Also false when the chip does not exist.
        auto *chip = find<QAbstractButton>(QStringLiteral("chart-quick-") + key);
        return chip && chip->isChecked();
    }
    void answerHeld(const Doc &d)
    {
        // Answers the oldest exchange still queued, so the queue must not be empty. To answer out
        // of order, a test takes the front one out first.
        held.front()->respondJson(200, answer(d));
        held.pop_front();
    }
};

/// The key-figure card as its own widget painted it before it became a `KKpiTile`: the title
/// broken at a space on two lines at most, the figures in cells of one width, the change.
class OldFigureCard final : public QWidget {
public:
    OldFigureCard(QString title, QString value, std::optional<GenericChartView::Delta> delta)
        : m_title(std::move(title)), m_value(std::move(value)), m_delta(std::move(delta))
    {
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Room for two title lines and for the change is reserved even when the title is short or
        // there is no change, so the height depends on the fonts alone.
        const QFontMetrics title(KTheme::font(KTheme::Type::Caption));
        const QFontMetrics value(KTheme::font(KTheme::Type::Headline));
        const QFontMetrics delta(KTheme::font(KTheme::Type::NavLabel));
        return {200, 12 + title.height() * 2 + 4 + value.height() + 2 + delta.height() + 12};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KRole::kDivider, 1));
        p.setBrush(KRole::kSurface);
        // A pen one pixel wide is centred on its path. The half-pixel inset puts the straight
        // edges on whole pixels and keeps the outline inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QRect inner = rect().adjusted(12, 12, -12, -12);
        const QFont titleFont = KTheme::font(KTheme::Type::Caption);
        const QFontMetrics tfm(titleFont);
        p.setFont(titleFont);
        p.setPen(KRole::kTextMuted);
        QString rest = m_title;
        int y = inner.top();
        for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
            QString shown = rest;
            // The last allowed line takes all that is left and is elided. Clearing `rest` ends the
            // loop.
            if (line == 1) {
                shown = tfm.elidedText(rest, Qt::ElideRight, inner.width());
                rest.clear();
            } else {
                // Finds the longest prefix that fits, keeping at least one character so that the
                // loop always advances.
                int cut = int(rest.size());
                while (cut > 1 && tfm.horizontalAdvance(rest.left(cut)) > inner.width())
                    --cut;
                // If text remains, the cut moves back to the last space in the prefix. With ten
                // characters fitting, "March of the year" gives "March of t", the space is at
                // index 8, and the lines are "March of" and "the year". With eight fitting, the
                // prefix "March of" still goes back to index 5 and shows "March". Without a space
                // past index 0 the word itself is broken.
                const int space = int(rest.left(cut).lastIndexOf(QLatin1Char(' ')));
                if (cut < rest.size() && space > 0)
                    cut = space;
                shown = rest.left(cut);
                rest = rest.mid(cut).trimmed();
            }
            p.drawText(QRect(inner.left(), y, inner.width(), tfm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
            y += tfm.height();
        }
        // Starts again from the top with two title lines counted, so the figure sits at the same
        // height whether the title took one line or two.
        y = inner.top() + tfm.height() * 2 + 4;
        p.setFont(KTheme::font(KTheme::Type::Headline));
        p.setPen(KRole::kText);
        const int vh = QFontMetrics(p.font()).height();
        const QFontMetrics fm(p.font());
        // The widest digit sets the cell for all digits, so figures of equal length line up. Other
        // characters, such as commas and the currency sign, keep their own advance.
        int cell = 0;
        for (QChar c = u'0'; c <= u'9'; c = QChar(c.unicode() + 1))
            cell = std::max(cell, fm.horizontalAdvance(c));
        const auto advance = [&](QChar c) { return c.isDigit() ? cell : fm.horizontalAdvance(c); };
        int x = inner.left();
        // `vh` and `fm.height()` come from the same font, so the middle term is zero and the
        // baseline is `y` plus the ascent.
        const int baseline = y + (vh - fm.height()) / 2 + fm.ascent();
        for (QChar c : m_value) {
            const int w = advance(c);
            // Centres a digit narrower than its cell; for other characters the offset is zero.
            p.drawText(x + (w - fm.horizontalAdvance(c)) / 2, baseline, QString(c));
            x += w;
        }
        y += vh + 2;
        if (m_delta) {
            p.setFont(KTheme::font(KTheme::Type::NavLabel));
            p.setPen(m_delta->color);
            p.drawText(QRect(inner.left(), y, inner.width(), QFontMetrics(p.font()).height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_delta->text);
        }
    }

private:
    QString m_title;
    QString m_value;
    std::optional<GenericChartView::Delta> m_delta;
};

// Rendering with no flags leaves out the window background and child widgets, so only the widget's
// own painting lands on the white image. The corners outside the rounded frame stay white for both
// painters.
QImage pictureOf(QWidget *widget, QSize size)
{
    widget->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

// Each test builds its own rig, so no server answer, clock or window state carries over from one
// to the next. Slots ending in `_data` supply the rows for the slot of the same name without the
// ending.
class TestGenericChart : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on calendar edges. A range's `to` is the day after its last day: today on
    // 2026-03-31 asks up to 2026-04-01. Weeks start on Monday: Sunday 2026-03-15 belongs to the
    // week from 03-09 to 03-16. An empty `quick` checks the request sent by opening alone, and
    // empty `fields` skips the field check.
    void periodsAsked_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("quick");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("fields");
        const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 0)); };
        QTest::newRow("first load") << at(2026, 3, 15) << QString()
                                    << "key=attendance_month&mode=month&current=2026-03&"
                                       "previous=2026-02"
                                    << QStringList{"2026-03", "2026-02"};
        QTest::newRow("today at a month's end")
            << at(2026, 3, 31) << "today"
            << "key=attendance_month&mode=range&from=2026-03-31&to=2026-04-01"
            << QStringList{"2026/03/31", "2026/04/01"};
        QTest::newRow("yesterday on the 1st")
            << at(2026, 3, 1) << "yesterday"
            << "key=attendance_month&mode=range&from=2026-02-28&to=2026-03-01"
            << QStringList{"2026/02/28", "2026/03/01"};
        QTest::newRow("last month in January")
            << at(2026, 1, 20) << "last_month"
            << "key=attendance_month&mode=month&current=2025-12&previous=2025-11"
            << QStringList{"2025-12", "2025-11"};
        QTest::newRow("this week on a Sunday")
            << at(2026, 3, 15) << "this_week"
            << "key=attendance_month&mode=range&from=2026-03-09&to=2026-03-16"
            << QStringList{"2026/03/09", "2026/03/16"};
        QTest::newRow("this year") << at(2026, 3, 15) << "this_year"
                                   << "key=attendance_month&mode=year&year=2026" << QStringList{};
    }
    void periodsAsked()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, quick);
        QFETCH(QString, query);
        QFETCH(QStringList, fields);
        Rig rig(at);
        rig.open();
        if (!quick.isEmpty())
            rig.click(QStringLiteral("chart-quick-") + quick);
        QCOMPARE(rig.lastQuery(), query);
        QVERIFY(rig.server->lastTo(kPath)->rawQuery.contains("ui_lang=en"));
        if (!fields.isEmpty()) {
            QVERIFY(rig.name("chart-field-current").endsWith(fields[0]));
            QVERIFY(rig.name("chart-field-previous").endsWith(fields[1]));
        }
        if (!quick.isEmpty())
            QVERIFY(rig.highlighted(quick));
    }

    void highlightFollowsThePeriodAndTheDate()
    {
        Rig rig;
        rig.open();
        rig.click(QStringLiteral("chart-quick-this_month"));
        QVERIFY(rig.highlighted("this_month"));
        // Another compared month keeps the highlight.
        rig.click(QStringLiteral("chart-field-previous"));
        // Clicking the compared field opens a picker set to the month now compared, 2026-02.
        // Entries are then looked up by text, so the test does not depend on the order of the
        // lists.
        auto *years = rig.find<QComboBox>(QStringLiteral("chart-month-year"));
        auto *months = rig.find<QComboBox>(QStringLiteral("chart-month-month"));
        QVERIFY(years && months);
        QCOMPARE(years->currentText(), QStringLiteral("2026"));
        QCOMPARE(months->currentText(), QStringLiteral("02"));
        years->setCurrentIndex(years->findText(QStringLiteral("2025")));
        months->setCurrentIndex(months->findText(QStringLiteral("12")));
        rig.click(QStringLiteral("chart-month-ok"));
        QCOMPARE(
            rig.lastQuery(),
            QStringLiteral("key=attendance_month&mode=month&current=2026-03&previous=2025-12"));
        QVERIFY(rig.highlighted("this_month"));

        // Cancel changes nothing.
        const int asked = int(rig.server->requestsTo(kPath).size());
        rig.click(QStringLiteral("chart-field-current"));
        rig.click(QStringLiteral("chart-month-cancel"));
        QCOMPARE(rig.server->requestsTo(kPath).size(), asked);
    }

    // The highlight compares the chosen period with the clock's present date, not with the button
    // last clicked.
    void pastMidnightTodayIsAnotherDay()
    {
        // The year list keeps the view's own year.
        Rig late(QDateTime(QDate(2026, 12, 31), QTime(23, 50)));
        late.open();
        late.click(QStringLiteral("chart-quick-today"));
        QVERIFY(late.highlighted("today"));
        late.now = QDateTime(QDate(2027, 1, 1), QTime(0, 5));
        // The period on screen is still 2026-12-31 while today is now 2027-01-01, so a redraw is
        // enough to drop the highlight.
        late.view->redraw();
        QVERIFY(!late.highlighted("today"));
        late.click(QStringLiteral("chart-quick-this_year"));
        auto *yearList = late.find<QComboBox>(QStringLiteral("chart-year"));
        QVERIFY(yearList);
        // The list starts at 2026 although the clock already says 2027, and holds six years.
        QCOMPARE(yearList->itemData(0).toString(), QStringLiteral("2026"));
        QCOMPARE(yearList->count(), 6);
    }

    void newestAnswerWins()
    {
        Rig rig;
        rig.open();
        rig.hold = true;
        rig.click(QStringLiteral("chart-quick-yesterday"), 1);
        rig.click(QStringLiteral("chart-quick-today"), 2);
        // Both requests must have reached the server before the queue is taken apart, or the front
        // one might not be yesterday's.
        QVERIFY(kWaitFor([&] { return rig.held.size() == 2; }));
        QVERIFY(rig.find(QStringLiteral("chart-progress")));
        Doc later;
        later.tag = QStringLiteral("C");
        Doc earlier;
        earlier.tag = QStringLiteral("B");
        // The second request's answer first, then the first one's.
        std::shared_ptr<KLocalHttpExchange> first = rig.held.front();
        rig.held.pop_front();
        // With yesterday's exchange taken out, the front of the queue is today's request, so the
        // newer one is answered first with "C". The older answer "B" that follows must change
        // neither the cards nor the texts.
        rig.answerHeld(later);
        QVERIFY(kSettleHolding(1));
        first->respondJson(200, answer(earlier));
        QVERIFY(kSettle());
        QVERIFY(rig.name("chart-card-1").startsWith(QStringLiteral("C-cur · records")));
        QCOMPARE(rig.view->t(QStringLiteral("close")), QStringLiteral("C close <b>"));
        QVERIFY(!rig.find(QStringLiteral("chart-progress")));
    }

    void failedReloadKeepsTheAnswerQuietly()
    {
        Rig rig;
        rig.open();
        // Replaces the handler only after the first answer is on screen, so just the reload fails.
        // The cards stay, no message or snack appears, and the loading state ends.
        rig.server->on("GET", kPath, KScript::json(500, R"({"message":"Servidor em manutenção"})"));
        rig.click(QStringLiteral("chart-quick-today"));
        QVERIFY(rig.find(QStringLiteral("chart-card-1")));
        QVERIFY(!rig.find(QStringLiteral("chart-message")));
        QVERIFY(!rig.find(QStringLiteral("chart-progress")));
        QCOMPARE(rig.snack(), QString());
        QVERIFY(!rig.view->isLoading());
    }

    // With no earlier answer to keep, the failure fills the screen as a message and the period
    // controls are absent. The blocks end each rig before the next one sets the shared clock.
    void firstLoadFailures()
    {
        {
            Rig rig;
            rig.server->on("GET", kPath,
                           KScript::json(503, R"({"message":"Servidor em manutenção"})"));
            rig.open();
            auto *message = rig.find<QLabel>(QStringLiteral("chart-message"));
            QVERIFY(message);
            QCOMPARE(message->text(), QStringLiteral("Servidor em manutenção"));
            // The message comes from the server, so it must be shown as plain text and not read as
            // markup.
            QCOMPARE(message->textFormat(), Qt::PlainText);
            QVERIFY(!rig.find(QStringLiteral("chart-period")));
        }
        {
            Rig rig;
            // With the server stopped there is no message to quote, so only the presence of some
            // text is checked.
            rig.server->stop();
            rig.open();
            auto *message = rig.find<QLabel>(QStringLiteral("chart-message"));
            QVERIFY(message && !message->text().isEmpty());
            QVERIFY(!rig.find(QStringLiteral("chart-period")));
            QVERIFY(!rig.find(QStringLiteral("chart-spinner")));
        }
        {
            Rig rig;
            // A successful answer marked empty shows the answer's own `no_data` text in place of
            // the period controls and the cards.
            rig.doc.empty = true;
            rig.open();
            QCOMPARE(rig.find<QLabel>(QStringLiteral("chart-message"))->text(),
                     QStringLiteral("Nothing here"));
            QVERIFY(!rig.find(QStringLiteral("chart-period")));
            QVERIFY(!rig.find(QStringLiteral("chart-cards")));
        }
    }

    // The first answer has amounts, so the view measures by amount and has the amount cards. When
    // the next answer comes without them, the measure must move to the count and those cards must
    // go, or the view would keep a measure it has no data for.
    void amountFallsBackToTheCount()
    {
        Rig rig;
        rig.doc.hasAmount = true;
        rig.open();
        QCOMPARE(rig.view->measure(), QStringLiteral("amount"));
        QVERIFY(rig.find(QStringLiteral("chart-card-3")));
        // The change of -3.6 is shown as "▼ 4%": rounded, with the arrow in place of the minus
        // sign.
        QCOMPARE(rig.name("chart-card-3"), QStringLiteral("A-cur · value ¥ 1,500 ▼ 4%"));
        rig.doc.hasAmount = false;
        rig.click(QStringLiteral("chart-quick-today"));
        QCOMPARE(rig.view->measure(), QStringLiteral("count"));
        QVERIFY(!rig.find(QStringLiteral("chart-card-3")));
        QCOMPARE(rig.name("chart-card-1"), QStringLiteral("A-cur · records 1,234 ▲ 12%"));
        QCOMPARE(rig.name("chart-card-2"), QStringLiteral("A-prev · records 1,000"));
    }

    // The arrow is chosen from the value before rounding: 0.5 reads "1%" yet keeps the flat arrow
    // and the neutral colour. A value that is not a number is shown like zero.
    void deltaLines_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("half") << 0.5 << "→ 1%" << QColor(KTone::kSlate500);
        QTest::newRow("up") << 12.4 << "▲ 12%" << QColor(KTone::kGreen600);
        QTest::newRow("down") << -3.6 << "▼ 4%" << QColor(KTone::kRed600);
        QTest::newRow("none") << 0.0 << "→ 0%" << QColor(KTone::kSlate500);
        QTest::newRow("not a number") << std::nan("") << "→ 0%" << QColor(KTone::kSlate500);
    }
    void deltaLines()
    {
        QFETCH(double, d);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(GenericChartView::delta(d).text, text);
        QCOMPARE(GenericChartView::delta(d).color, color);
    }

    void numbersAndSizes()
    {
        QCOMPARE(GenericChartView::fmt(1234567.4), QStringLiteral("1,234,567"));
        QCOMPARE(GenericChartView::fmt(-1500), QStringLiteral("-1,500"));
        QCOMPARE(GenericChartView::fmt(999.5), QStringLiteral("1,000"));
        QCOMPARE(GenericChartView::fmt(1500, true, QStringLiteral("¥")), QStringLiteral("¥ 1,500"));
        QCOMPARE(GenericChartView::fmt(1500, false, QStringLiteral("¥")), QStringLiteral("1,500"));
        // 1e300 has 301 digits before the point, and a comma after every third digit from the
        // right adds (301 - 1) / 3 = 100 characters.
        QCOMPARE(GenericChartView::fmt(1e300).size(), 301 + 100);
        QCOMPARE(GenericChartView::fmt(std::numeric_limits<double>::infinity()),
                 QStringLiteral("0"));
        // The layout switches at 600: one pixel less gives wider cards, 294 instead of 200, and
        // two of them take 588 of the 599.
        QCOMPARE(GenericChartView::cardWidth(600), 200);
        QCOMPARE(GenericChartView::cardWidth(599), 294);
    }

    void captions()
    {
        QCOMPARE(GenericChartView::monthCaptions(12, "pt").mid(0, 3),
                 (QStringList{"Jan", "Fev", "Mar"}));
        QCOMPARE(GenericChartView::monthCaptions(12, "pt").last(), QStringLiteral("Dez"));
        QCOMPARE(GenericChartView::monthCaptions(2, "jp"), (QStringList{"1月", "2月"}));
        QCOMPARE(GenericChartView::monthCaptions(2, "vi"), (QStringList{"T1", "T2"}));
        // A request for 14 months is capped at the 12 that exist.
        QCOMPARE(GenericChartView::monthCaptions(14, "en").size(), 12);
        // Wraps the given chart object in an outer object with the single key `chart`, the form
        // the page reader takes.
        const auto pageOf = [](const char *chart) {
            return GenericChartPage::fromJson(
                kjson::parse(QByteArray(R"({"chart":)") + chart + '}')->as_object());
        };
        // An entry without a label becomes a dash, while the bare 3, not being an object, is
        // dropped. The status list wins when both lists are usable.
        const GenericChartPage chart = pageOf(R"({"status_breakdown":[{"label":"Ok"},{"x":1},3],)"
                                              R"("responsible_breakdown":[{"label":"Ana"}]})");
        QCOMPARE(chart.breakdownCaptions(), (QStringList{"Ok", "—"}));
        QVERIFY(chart.byStatus);
        const GenericChartPage people =
            pageOf(R"({"status_breakdown":"no","responsible_breakdown":[{"label":"Ana"}]})");
        QCOMPARE(people.breakdownCaptions(), QStringList{"Ana"});
        QVERIFY(!people.byStatus);
    }

    void dialogFromNineHundredPixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("dialog") << 900;
        QTest::newRow("page") << 899;
    }
    void dialogFromNineHundredPixels()
    {
        QFETCH(int, width);
        // The window's width decides how the chart opens: 900 gives an overlay, 899 a second page
        // on the navigator.
        Rig rig(QDateTime(QDate(2026, 3, 15), QTime(10, 0)), {width, 800});
        bool closed = false;
        // The lambda captures nothing because captures live in the lambda object, not in the
        // coroutine frame. `done` refers to the caller's variable and is set only when the awaited
        // screen has been closed.
        auto opened = [](QWidget *context, bool &done) -> QCoro::Task<void> {
            co_await showGenericChart(context, QStringLiteral("attendance_month"),
                                      QStringLiteral("Presence <i>"));
            done = true;
        };
        kDetach(opened(rig.window.get(), closed), QStringLiteral("test"));
        QVERIFY(kSettle());
        if (width >= 900) {
            QCOMPARE(rig.overlays()->count(), 1);
            auto *close = rig.find<QToolButton>(QStringLiteral("chart-close"));
            QVERIFY(close);
            QCOMPARE(close->accessibleName(), QStringLiteral("A close <b>"));
            // A tooltip can be read as rich text, so the label must be escaped there, while the
            // accessible name above and the title below keep their raw characters.
            QVERIFY(close->toolTip().contains(QStringLiteral("A close &lt;b&gt;")));
            QCOMPARE(rig.find<QLabel>(QStringLiteral("chart-title"))->text(),
                     QStringLiteral("Presence <i>"));
            // Closing while a request is held: its late answer changes nothing.
            rig.hold = true;
            rig.click(QStringLiteral("chart-quick-today"), 1);
            // The request must be in the queue before the dialog closes, or there would be no late
            // answer to send.
            QVERIFY(kWaitFor([&] { return rig.held.size() == 1; }));
            close->click();
            QVERIFY(kSettleHolding(1));
            QCOMPARE(rig.overlays()->count(), 0);
            QVERIFY(closed);
            rig.answerHeld(Doc{});
            QVERIFY(kSettle());
            QVERIFY(!rig.find(QStringLiteral("generic-chart")));
        } else {
            QCOMPARE(rig.overlays()->count(), 0);
            QCOMPARE(rig.navigator->depth(), 2);
            QVERIFY(rig.top()->findChild<GenericChartView *>());
            QVERIFY(!rig.find(QStringLiteral("chart-close")));
            QVERIFY(!closed);
            rig.navigator->pop();
            QVERIFY(kSettle());
            QVERIFY(closed);
        }
    }
    /// The cards paint what their own painter painted, whatever their titles and widths.
    void figureCardsPaintAsTheirOwnPainterDid_data()
    {
        // The titles take each path of the line breaking: fitting on a line, broken at a space,
        // broken inside a word because it has no space, and elided on the second line. The
        // Japanese title has no space to break at either.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("delta");
        QTest::newRow("short") << QStringLiteral("A") << 420 << 12.4;
        QTest::newRow("wide") << QStringLiteral("A") << 1440 << -0.4;
        QTest::newRow("broken at a space")
            << QStringLiteral("March of the year two thousand and twenty six") << 420 << -30.0;
        QTest::newRow("one long word")
            << QStringLiteral("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa") << 420 << 0.0;
        QTest::newRow("second line cut")
            << QStringLiteral("A very long period label that runs on well past two lines of any "
                              "card there is")
            << 1440 << 250.0;
        QTest::newRow("japanese") << QStringLiteral("二〇二六年三月の今月の受注の件数の合計") << 420
                                  << 5.0;
    }
    void figureCardsPaintAsTheirOwnPainterDid()
    {
        QFETCH(QString, tag);
        QFETCH(int, width);
        QFETCH(double, delta);
        Rig rig({QDate(2026, 3, 15), QTime(10, 0)}, {width, 860});
        // The settings must be in place before `open()`, which triggers the first answer.
        // `hasAmount` is needed for cards 3 and 4 to exist.
        rig.doc.tag = tag;
        rig.doc.hasAmount = true;
        rig.doc.deltaCount = delta;
        rig.open();
        for (const char *name : {"chart-card-1", "chart-card-2", "chart-card-3", "chart-card-4"}) {
            auto *card = rig.find<KKpiTile>(QString::fromLatin1(name));
            QVERIFY2(card && card->stack(), name);
            const QList<KKpiLine> &lines = card->stack()->lines;
            // A tile has a third line only when it shows a change. The reference takes its texts
            // and colour from the tile itself, so a mismatch points to the painting or the size
            // and not to the wording.
            std::optional<GenericChartView::Delta> change;
            if (lines.size() > 2)
                change = GenericChartView::Delta{lines[2].text, lines[2].color};
            OldFigureCard old(lines[0].text, lines[1].text, change);
            QCOMPARE(card->sizeHint(), old.sizeHint());
            // Both are rendered at the size the layout gave the tile, and every pixel must match.
            QVERIFY2(pictureOf(card, card->size()) == pictureOf(&old, card->size()), name);
        }
    }
};

// Supplies `main` with the application object that widgets need. The generated moc code is
// included after it because the `Q_OBJECT` class is declared in this source and must be complete
// by then.
QTEST_MAIN(TestGenericChart)
#include "tst_generic_chart.moc"
