/*
 * Tests the ticket stages section and the feasibility card as real widgets, found by object name
 * and checked for text, colour and clicks. Stages are built directly from parsed JSON. The card
 * fetches its own data, so loadCard() scripts the answer of a local test server, places the card
 * in the test window and waits for its settled signal before anything is read. The window, the
 * server and the https handler are set up again for each test and table row.
 */
#include "../work_orders/wo_test_env.h"

#include "screens/common/common.h"
#include "ui/kit/chips.h"
#include "ui/theme/chip_style.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Used both to register the server's answer and to look up the request the card sent.
const QString kFeasibility = QStringLiteral("/api/mobile/brisel/v1/factory_feasibility.php");

// The parse result is used unchecked, so the text passed in must be valid JSON with an object at
// the top.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Four stages and one stray text, each stage with different gaps. The line holding the rgb()
// accent uses the raw string delimiter x because the colour ends in a bracket followed by a quote,
// which would otherwise close the string early. Stage b sends delayed as text on purpose, while
// stage c sends a real boolean.
const QByteArray kStages =
    R"({"title":"Etapas","labels":{"overdue":"Atrasada","running":"em curso","due":"Prazo","planned":"Plan","actual":"Real"},)"
    R"("items":[{"key":"a","label":"One","planned":"10 h","tone":"done"},)"
    R"({"key":"b","label":"Two","delayed":"true","timeline":{"start":"","end":""}},)"
    R"x({"key":"c","label":"Three","accent":"rgb(37, 99, 235)","delayed":true,"timeline":{"start":"s","running":true,"elapsed":"2 h"},)x"
    R"("planned":"5 h","actual":"7 h","over_plan":true,"web_url":"https:\/\/app.brisel.test\/t\/42"},)"
    R"("skip",{"key":"d","label":"Four","timeline":{"start":"s"}}]})";

// The marker tells a label that does not exist from one that exists with empty text.
QString labelText(const QWidget *root, const QString &name)
{
    const QLabel *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

class TstTicketPanels : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;
    QList<QUrl> m_opened;
    // The server handler returns this at the time of the request, so it must be set before the
    // card is placed. That also lets one test load several cards with different answers.
    KScript m_answer;

    FactoryFeasibilityCard *loadCard(const QByteArray &answer, int status = 200,
                                     const QString &lang = "en")
    {
        m_answer = KScript::json(status, answer);
        auto *card = new FactoryFeasibilityCard(42, lang);
        // The spy has to listen before the card is placed, or an early signal would be missed and
        // the wait would time out.
        QSignalSpy settled(card, &FactoryFeasibilityCard::settled);
        m_env->place(card);
        // On failure QVERIFY leaves with a bare return, which does not compile in a function that
        // returns a pointer; the lambda gives it a void function to leave. The failure is
        // recorded, but the card is still returned.
        [&] { QVERIFY(kWaitFor([&] { return settled.count() == 1; })); }();
        return card;
    }
    // The rows share the name "feasibility-value" for their value labels, so the search has to
    // start inside the named row.
    QString valueOf(const QWidget *card, const QString &row) const
    {
        const QWidget *box = card->findChild<QWidget *>(row);
        return box ? labelText(box, "feasibility-value") : QStringLiteral("<none>");
    }
    // The row must exist, since neither lookup is checked for null; valueOf() is the one to use
    // for a row that may be absent.
    QColor colourOf(const QWidget *card, const QString &row) const
    {
        const auto *v = card->findChild<QWidget *>(row)->findChild<QLabel *>("feasibility-value");
        return v->palette().color(QPalette::WindowText);
    }

public Q_SLOTS:
    // Called by name through QDesktopServices, so it must be a slot. It sits outside the private
    // slots because Qt Test runs those as test functions.
    void recordUrl(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each row of a table, so no card
    // or recorded link carries over.
    void init()
    {
        m_env = std::make_unique<WorkOrderTestEnv>(QSize(900, 900));
        m_opened.clear();
        m_env->server->on("GET", kFeasibility,
                          [this](const KLocalHttpRequest &) { return m_answer; });
        // Catches https links in this object, so a click in a test is recorded instead of opening
        // a browser.
        QDesktopServices::setUrlHandler("https", this, "recordUrl");
    }
    void cleanup()
    {
        // The handler is global to the application and points at this object, so it is taken back
        // before the environment goes.
        QDesktopServices::unsetUrlHandler("https");
        m_env.reset();
    }

    void stagesOrderAndFocus()
    {
        auto *section = new TicketStagesSection(TicketStagesPage::fromJson(obj(kStages)), "c");
        m_env->place(section);
        QStringList order;
        for (QWidget *card : section->cards())
            order << card->objectName();
        // The focused stage "c" moves to the front and the rest keep the order they were sent in.
        // The text entry "skip" gets no card.
        QCOMPARE(order, (QStringList{"ticket-stage-c", "ticket-stage-a", "ticket-stage-b",
                                     "ticket-stage-d"}));
        // Lets pending layout and paint work finish, so that the grabbed images show the final
        // cards.
        kDrainEvents();
        const QImage focused = section->cards()[0]->grab().toImage();
        const QImage plain = section->cards()[1]->grab().toImage();
        // Samples the middle of the upper edge, one pixel down, where the focused card shows its
        // accent: rgb(37, 99, 235) is 25, 63, EB in hex.
        QCOMPARE(focused.pixelColor(focused.width() / 2, 1), QColor(0x25, 0x63, 0xEB));
        QVERIFY(plain.pixelColor(plain.width() / 2, 1) != QColor(0x25, 0x63, 0xEB));

        QWidget *c = section->cards()[0];
        QVERIFY(labelText(c, "ticket-stage-timeline")
                    .contains(QStringLiteral("→  🏁 em curso  ·  ⏳ 2 h")));
        QCOMPARE(labelText(c, "ticket-stage-actual"), QStringLiteral("7 h"));
        // Stage c is marked over_plan, with 7 h spent against 5 h planned, and its actual time
        // turns red.
        QCOMPARE(
            c->findChild<QLabel *>("ticket-stage-actual")->palette().color(QPalette::WindowText),
            QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(c->findChild<QWidget *>("ticket-stage-overdue"));
        QVERIFY(c->findChild<QWidget *>("ticket-stage-web"));

        QWidget *b = section->cards()[2];
        // The text "true" in delayed is not a boolean, so stage b gets no overdue mark.
        QVERIFY(!b->findChild<QWidget *>("ticket-stage-overdue"));
        // An empty start shows a dash, while an empty end stays blank. Stage d, checked next, has
        // no end member at all and gets a dash there.
        QCOMPARE(labelText(b, "ticket-stage-timeline"), QStringLiteral("▶ —  →  🏁   ·  ⏳ "));
        QVERIFY(labelText(section->cards()[3], "ticket-stage-timeline")
                    .contains(QStringLiteral("🏁 —")));
        QCOMPARE(labelText(section->cards()[1], "ticket-stage-actual"), QStringLiteral("—"));

        // Only a stage with a web page reacts to taps.
        static_cast<QAbstractButton *>(section->cards()[1])->click();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!section->cards()[1]->findChild<QWidget *>("ticket-stage-web"));
        static_cast<QAbstractButton *>(c)->click();
        // The list was still empty after the click on stage a, so this also proves that one click
        // on c opens one link. The escaped slashes of the fixture arrive as plain ones.
        QCOMPARE(m_opened, QList<QUrl>{QUrl("https://app.brisel.test/t/42")});
    }

    // Four ways to have no usable stage: no list, an empty list, a list without maps, and a map in
    // place of the list.
    void stagesWithoutItems_data()
    {
        QTest::addColumn<QByteArray>("stages");
        QTest::newRow("absent") << QByteArray(R"({"title":"T"})");
        QTest::newRow("empty") << QByteArray(R"({"title":"T","items":[]})");
        QTest::newRow("no maps") << QByteArray(R"({"title":"T","items":[1,"x",null]})");
        QTest::newRow("not a list") << QByteArray(R"({"title":"T","items":{"key":"a"}})");
    }
    void stagesWithoutItems()
    {
        QFETCH(QByteArray, stages);
        TicketStagesSection section(TicketStagesPage::fromJson(obj(stages)), "a");
        QVERIFY(section.cards().isEmpty());
        // The title goes too: although "T" is sent, no child widget is created for it.
        QVERIFY(section.findChildren<QWidget *>().isEmpty());
        // Either a zero size hint or a zero maximum height is enough to take up no room.
        QCOMPARE(section.sizeHint().height() <= 0 || section.maximumHeight() == 0, true);
    }

    void feasibilityRows()
    {
        auto *card = loadCard(kjson::serialize(kjson::Value(obj(
            R"({"ok":true,"data":{"viability":"conditional","occupancy":{"before_pct":72.4,"after_pct":100.4,"until":"2027-01-31"},)"
            R"("requested_due":"2027-01-20","production":{"zangyo_needed_min":150},)"
            R"("money":{"margin_rate":12,"minimum_margin_rate":0.15,"price_complete":false,)"
            R"("suggested_price_partial":1234567,"minimum_price_no_loss_partial":-2500}}})"))));
        const auto sent = m_env->server->lastTo(kFeasibility);
        QCOMPARE(sent->queryValue("ticket_id"), QStringLiteral("42"));
        QVERIFY(card->hasData());
        QCOMPARE(card->findChild<KChipLabel *>(QStringLiteral("feasibility-badge"))->text(),
                 QStringLiteral("Conditional"));
        // Figures are rounded for display, 72.4 to 72 and 100.4 to 100, but the red checked next
        // follows the unrounded value, so a row that reads 100% can still be red.
        QCOMPARE(valueOf(card, "feasibility-occupancy"), QStringLiteral("72% → 100%"));
        QCOMPARE(colourOf(card, "feasibility-occupancy"), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(labelText(card->findChild<QWidget *>("feasibility-occupancy"), "feasibility-note"),
                 QStringLiteral("until 2027-01-31"));
        QCOMPARE(valueOf(card, "feasibility-due"), QStringLiteral("2027-01-20 → —"));
        // 150 minutes split into 2 hours of 60 and 30 left over.
        QCOMPARE(valueOf(card, "feasibility-zangyo"), QStringLiteral("2 h 30 min"));
        // Both notations meet here: 12 is already a percentage and 0.15 is a fraction. The margin
        // of 12 is below the minimum of 15, hence the red.
        QCOMPARE(valueOf(card, "feasibility-margin"), QStringLiteral("12.0% / 15.0%"));
        QCOMPARE(colourOf(card, "feasibility-margin"), QColor(0xB9, 0x1C, 0x1C));
        // An incomplete price takes the partial fields and says so, and the minus sign goes before
        // the yen sign.
        QCOMPARE(valueOf(card, "feasibility-price"),
                 QStringLiteral("¥1,234,567 / -¥2,500 (partial)"));
        QVERIFY(card->findChild<QWidget *>("feasibility-price")
                    ->findChild<QLabel *>("feasibility-note"));
        // No need_formatted was sent, so the row is left out altogether, unlike the due row, which
        // shows a dash for its missing half.
        QCOMPARE(valueOf(card, "feasibility-need"), QStringLiteral("<none>"));
    }

    // Red starts just above 100, not at it. 100.4 still reads 100% but is red, and 100.5 rounds up
    // to 101%.
    void occupancyEdge_data()
    {
        QTest::addColumn<double>("after");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("red");
        QTest::newRow("100") << 100.0 << "100%" << false;
        QTest::newRow("100.4") << 100.4 << "100%" << true;
        QTest::newRow("100.5") << 100.5 << "101%" << true;
    }
    void occupancyEdge()
    {
        QFETCH(double, after);
        auto *card =
            loadCard(R"({"ok":true,"data":{"viability":"viable","occupancy":{"after_pct":)" +
                     QByteArray::number(after) + "}}}");
        QFETCH(QString, shown);
        // The before figure is not sent, so a dash takes its place in front of the percent sign.
        QCOMPARE(valueOf(card, "feasibility-occupancy"), QStringLiteral("—% → ") + shown);
        QFETCH(bool, red);
        QCOMPARE(colourOf(card, "feasibility-occupancy") == QColor(0xB9, 0x1C, 0x1C), red);
    }

    void nothingShown_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("ok false") << QByteArray(R"({"ok":false,"data":{"viability":"viable"}})")
                                  << 200;
        QTest::newRow("ok as text")
            << QByteArray(R"({"ok":"true","data":{"viability":"viable"}})") << 200;
        QTest::newRow("500") << QByteArray(R"({"error":"boom"})") << 500;
        QTest::newRow("empty viability")
            << QByteArray(R"({"ok":true,"data":{"viability":" "}})") << 200;
        QTest::newRow("data a list") << QByteArray(R"({"ok":true,"data":[1]})") << 200;
    }
    void nothingShown()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        // loadCard() also waits for settled here, so the card has to send that signal after a
        // refused or failed answer as well.
        auto *card = loadCard(answer, status);
        QVERIFY(!card->hasData());
        // A card without data stays in the layout but collapses to no height.
        QCOMPARE(card->height(), 0);
        QVERIFY(!card->findChild<QWidget *>("feasibility-summary"));
    }

    void moneyAndOvertime()
    {
        // Combines an unknown verdict, zero overtime and hidden money. The verdict "odd" falls
        // back to the "Insufficient data" badge and its grey tone.
        auto *card =
            loadCard(R"({"ok":true,"data":{"viability":"odd","production":{"zangyo_needed_min":0},)"
                     R"("money_hidden":true,"money":{"margin_rate":0.2,"suggested_price":5}}})");
        QCOMPARE(card->findChild<KChipLabel *>(QStringLiteral("feasibility-badge"))->text(),
                 QStringLiteral("Insufficient data"));
        QCOMPARE(
            card->findChild<KChipLabel *>(QStringLiteral("feasibility-badge"))->chipStyle().tone.bg,
            QColor(0x64, 0x74, 0x8B));
        // Zero overtime is an answer and reads "None"; with no figure, as in the second card
        // below, the row is missing.
        QCOMPARE(valueOf(card, "feasibility-zangyo"), QStringLiteral("None"));
        // The notice replaces the margin although a rate was sent, and the price row is not built
        // at all.
        QCOMPARE(valueOf(card, "feasibility-margin"),
                 QStringLiteral("Amounts visible to authorized users only"));
        QVERIFY(!card->findChild<QWidget *>("feasibility-price"));

        auto *empty =
            loadCard(R"({"ok":true,"data":{"viability":"viable","money":{},"production":{}}})");
        QVERIFY(!empty->findChild<QWidget *>("feasibility-margin"));
        QVERIFY(!empty->findChild<QWidget *>("feasibility-zangyo"));
    }

    void formatters()
    {
        // The parsed value is held in a local because finiteNum takes its address.
        const auto rate = [](const char *json) {
            const kjson::Value value = *kjson::parse(json);
            return feasibilityRate(kjson::finiteNum(&value));
        };
        // The reading depends on size: 2 is taken as a percentage already, while 1.5 is still a
        // fraction and becomes 150.0%.
        QCOMPARE(rate("2"), QStringLiteral("2.0%"));
        QCOMPARE(rate("1.5"), QStringLiteral("150.0%"));
        QCOMPARE(rate("0.183"), QStringLiteral("18.3%"));
        QCOMPARE(rate("\"18\""), QStringLiteral("18.0%"));
        QCOMPARE(rate("null"), QStringLiteral("—"));
        QCOMPARE(feasibilityYen(obj(R"({"p":1234567,"q_formatted":"¥ 9","q":1})"), "p"),
                 QStringLiteral("¥1,234,567"));
        // The ready-made text wins over the raw number, so "¥ 9" is returned as sent, space
        // included.
        QCOMPARE(feasibilityYen(obj(R"({"q_formatted":"¥ 9","q":1})"), "q"), QStringLiteral("¥ 9"));
        QCOMPARE(feasibilityYen(obj(R"({"p":"x"})"), "p"), QStringLiteral("—"));
        QCOMPARE(feasibilityMinutes(FeasibilityStrings("ja"), 150), QStringLiteral("2時間30分"));
        QCOMPARE(feasibilityMinutes(FeasibilityStrings("es"), 45), QStringLiteral("45 min"));
        QCOMPARE(FeasibilityStrings("pt").t("close"), QStringLiteral("Fechar"));
        // An unknown key comes back unchanged.
        QCOMPARE(FeasibilityStrings("tl").t("nope"), QStringLiteral("nope"));
    }

    void detailsSheet()
    {
        // Mixes item shapes: a scenario with a nested delivery date, a bare number, a risk as
        // plain text and one as a map. "missing" is not sent at all.
        auto *card = loadCard(
            R"({"ok":true,"data":{"viability":"viable","scenarios":[{"label":"Fast","delivery":{"date":"01-20"}},7],)"
            R"("risks":["Paint",{"title":"Line","detail":"busy"}]}})");
        QTest::mouseClick(card->findChild<QWidget *>("feasibility-summary"), Qt::LeftButton);
        QWidget *sheet = nullptr;
        // The sheet is looked up on the window, not on the card, and the pointer is filled in by
        // the wait itself.
        QVERIFY(kWaitFor(
            [&] { return (sheet = m_env->window->findChild<QWidget *>("feasibility-sheet")); }));
        QCOMPARE(KOverlayHost::optionsOf(sheet)->maxHeightFactor, 0.85);
        QStringList shown;
        for (const QLabel *l : sheet->findChildren<QLabel *>())
            shown << l->text();
        QVERIFY(shown.contains("Fast · 01-20"));
        QVERIFY(shown.contains("Paint"));
        QVERIFY(shown.contains("busy"));
        // The bare 7 still takes a bullet, which makes two.
        QCOMPARE(sheet->findChild<QWidget *>("feasibility-section-scenarios")
                     ->findChildren<QWidget *>("feasibility-bullet")
                     .size(),
                 2);
        // A section without entries is still shown, with "None" in place of bullets.
        QCOMPARE(labelText(sheet->findChild<QWidget *>("feasibility-section-missing"),
                           "feasibility-none"),
                 QStringLiteral("None"));
        sheet->findChild<QAbstractButton *>("feasibility-close")->click();
        // Waits for the overlay count to drop to zero, as the sheet need not be gone the moment
        // the click returns.
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
    }
};

QTEST_MAIN(TstTicketPanels)
#include "tst_ticket_panels.moc"
