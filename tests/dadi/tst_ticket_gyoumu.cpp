/*
 * Opens the ticket screen against a local server that serves a copy of order 1003 and reads the
 * resulting widgets back by object name and property. A test edits the parsed answer first and
 * then calls open(), which builds the environment, registers the answer, pushes the screen and
 * waits for a page or an error; edits made after open() no longer reach the screen. Further routes
 * go into m_routes, also before open(). Since the lookups depend on object names, renaming a
 * widget breaks tests here. The tab label and state pill tests call the functions directly,
 * without a server.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/platform_channels.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "dadi/station_helpers.h"
#include "screens/dadi_ticket/ticket_gyoumu.h"
#include "screens/dadi_ticket/ticket_screen.h"
#include "screens/dadi_ticket/ticket_step_card.h"
#include "screens/work_orders/gyoumu_case_files.h"
#include "ui/image/image.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Each ticket screen asks this path, including one opened from a product.
const QString kTicketPath = QStringLiteral("/api/mobile/v1/station.php");

// Order 1003 (the test's own copy of the sample workspace's).
QByteArray sampleTicket()
{
    return kFixture(QStringLiteral("dadi/ticket_1003.json"));
}

// Parses the fixture anew on each call, so a test may change its object freely without affecting
// the others.
kjson::Object sampleAnswer()
{
    return kjson::parse(sampleTicket())->as_object();
}

// Collects the non-empty label texts below a widget. Chips are not among them: the strip's "Em
// andamento" is found by badgeTexts and not here. A null root gives an empty list, so a missing
// widget shows up as a failed comparison and not as a crash.
QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    if (!root)
        return texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

// Tells a badge from a state pill by its corner radius, so the two styles must keep different
// radii for this to work.
QStringList badgeTexts(const QWidget *root)
{
    QStringList texts;
    if (!root)
        return texts;
    // The small badges, not the round state pills.
    for (const KChipLabel *badge : root->findChildren<KChipLabel *>()) {
        if (badge->chipStyle().radius == kDadiBsBadge.radius)
            texts << badge->text();
    }
    return texts;
}

} // namespace

/// The business case of a work order in the ticket: the strip in the header card, the tab's
/// case view (pairs, pipeline, current step, products that open their orders) and its
/// business-time table, and the photo thumbnails of the header's summary.
class TestTicketGyoumu : public QObject {
    Q_OBJECT
private:
    // Created in open() and dropped in cleanup(). The screens and widgets a test looks at live in
    // it, so replacing it ends their life.
    std::unique_ptr<KScreenTestEnv> m_env;
    /// Routes a test adds to the loopback server before the screen opens.
    std::function<void(KLoopbackServer &)> m_routes;

    // Valid after open() has made the environment; before that there is nothing to refer to.
    KLoopbackServer &server() { return *m_env->server; }

    /// A ticket screen over a loopback station that answers `answer`, loaded.
    DadiTicketScreen *open(const kjson::Object &answer, QSize size = QSize(1200, 900),
                           const char *lang = "pt")
    {
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, lang);
        // The answer is turned into text here, which fixes its content. The same body is served
        // for whichever ticket asks, so a second screen opened from a product loads as well, and
        // its ticketId() is what tells the two apart.
        server().on("GET", kTicketPath, KScript::json(200, kjson::serialize(answer)));
        if (m_routes)
            m_routes(server());
        auto *screen = new DadiTicketScreen(DadiApi::instance(), DadiS(lang), 1003);
        // The push is not awaited, so the test can go on working with the screen while it is open.
        kDetach(m_env->navigator->push(dadiThemed(screen)), "ticket");
        // Stops at an error too, so a ticket that fails to load does not use up the whole waiting
        // time. Tests that need the content check page() themselves.
        kWaitFor([&] { return screen->page() || screen->error(); });
        return screen;
    }
    /// The screen on the top page when it is another ticket than `screen`.
    DadiTicketScreen *opened(const DadiTicketScreen *screen) const
    {
        // Gives null while the first screen is still on top, and also when the top page holds no
        // ticket screen, so it can be polled until the navigation is done.
        auto *top = m_env->navigator->top()->findChild<DadiTicketScreen *>();
        return top != screen ? top : nullptr;
    }

private Q_SLOTS:
    // The channels a case installs go with its root.
    void cleanup()
    {
        m_env.reset();
        // Routes would otherwise be added again by the next test that calls open().
        m_routes = nullptr;
    }

    // The label is looked for in gyoumu.tab, then in gyoumu_case.labels.tab, then in the built-in
    // text of the language.
    void tabLabel_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("label");
        QTest::newRow("time tab first") << QByteArray(R"({"gyoumu":{"tab":"Tempo"},
            "gyoumu_case":{"labels":{"tab":"Caso"}}})")
                                        << "pt"
                                        << "Tempo";
        // An empty tab text counts as missing, so the case's label gets its turn.
        QTest::newRow("case tab next") << QByteArray(R"({"gyoumu":{"tab":""},
            "gyoumu_case":{"labels":{"tab":"Caso"}}})")
                                       << "pt"
                                       << "Caso";
        QTest::newRow("vietnamese")
            << QByteArray(R"({"gyoumu":{},"gyoumu_case":{"labels":{}}})") << "vi"
            << "Hồ sơ vụ việc";
        // French has no text of its own here and gets the English "Cases".
        QTest::newRow("french") << QByteArray(R"({"gyoumu":{}})") << "fr"
                                << "Cases";
        QTest::newRow("japanese") << QByteArray(R"({"gyoumu_case":{}})") << "ja"
                                  << "業務管理";
        // A list where a map is expected reads as missing, so the result is the built-in text and
        // not an error.
        QTest::newRow("labels of another type") << QByteArray(R"({"gyoumu":["x"],
            "gyoumu_case":{"labels":["Caso"]}})")
                                                << "tl"
                                                << "Mga kaso";
    }
    void tabLabel()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, lang);
        QFETCH(QString, label);
        QCOMPARE(DadiTicketScreen::caseTabLabel(
                     DadiTicketPage::fromJson(kjson::parse(answer)->as_object()), lang),
                 label);
    }

    // A colour needs six hex digits, with or without the "#" and in either case. Anything else,
    // such as "#abc" or "purple", gives the grey #64748b.
    void statePill_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colourText");
        QTest::addColumn<QString>("colour");
        QTest::newRow("hash, lower case") << "A"
                                          << "#6d28d9"
                                          << "#6d28d9";
        QTest::newRow("no hash, upper case") << "A"
                                             << "6D28D9"
                                             << "#6d28d9";
        QTest::newRow("three digits") << "A"
                                      << "#abc"
                                      << "#64748b";
        QTest::newRow("eight digits") << "A"
                                      << "11223344"
                                      << "#64748b";
        QTest::newRow("colour word") << "A"
                                     << "purple"
                                     << "#64748b";
        // Without a label there is no pill, however good the colour is. The empty expected colour
        // stands for that null result.
        QTest::newRow("no label") << ""
                                  << "#6d28d9"
                                  << "";
    }
    void statePill()
    {
        QFETCH(QString, label);
        QFETCH(QString, colourText);
        QFETCH(QString, colour);
        // Goes through DadiGyoumuCase::fromJson like a real answer, so the reading of the state is
        // tested along with the widget.
        kjson::Object holder;
        holder["state"] =
            kjson::Object{{"label", kjson::jstr(label)}, {"color", kjson::jstr(colourText)}};
        QWidget parent;
        QWidget *made = dadiGyoumuState(DadiGyoumuCase::fromJson(holder).state, 13, &parent);
        QCOMPARE(made != nullptr, !colour.isEmpty());
        // The cast relies on the pill being a KChipLabel. QColor::name() writes lower case, which
        // is why the expected colours are in lower case even for "6D28D9".
        if (made)
            QCOMPARE(static_cast<KChipLabel *>(made)->chipStyle().tone.bg.name(), colour);
        // A state that is not an object reads as none.
        holder["state"] = kjson::Array{kjson::jstr(label)};
        QVERIFY(!dadiGyoumuState(DadiGyoumuCase::fromJson(holder).state, 13, &parent));
    }

    // The sample case in the header: case, state, dates with their hints, the responsible
    // person, the current step; its button selects the tab, which shows the case then the
    // business time.
    void stripAndTab()
    {
        DadiTicketScreen *screen = open(sampleAnswer());
        QVERIFY(screen->page());
        auto *strip = screen->findChild<QWidget *>("dadi-gy-strip");
        QVERIFY(strip);
        // The strip has to sit inside the header card, not merely somewhere on the screen.
        QVERIFY(screen->findChild<QWidget *>("dadi-ticket-hero")->isAncestorOf(strip));
        QCOMPARE(strip->findChild<QLabel *>("dadi-gy-strip-case")->text(),
                 QString("Caso C-2026-131"));
        QCOMPARE(strip->findChild<KChipLabel *>("dadi-gy-state")->chipStyle().tone.bg,
                 QColor("#6D28D9"));
        // Two dates, in order: the order date has no hint, the delivery date carries a badge with
        // the days left.
        const QList<QWidget *> dates = strip->findChildren<QWidget *>("dadi-gy-strip-date");
        QCOMPARE(dates.size(), 2);
        QCOMPARE(labelTexts(dates.at(0)), (QStringList{"Pedido: ", "02/12/2026"}));
        QCOMPARE(badgeTexts(dates.at(0)), QStringList());
        QCOMPARE(badgeTexts(dates.at(1)), QStringList{"em 28 dias"});
        auto *responsible = strip->findChild<QWidget *>("dadi-gy-strip-responsible");
        QVERIFY(responsible && responsible->findChild<DadiFace *>());
        QVERIFY(labelTexts(responsible).contains("Maria Clara Ribeiro"));
        auto *current = strip->findChild<QWidget *>("dadi-gy-strip-current");
        QVERIFY(current);
        QCOMPARE(labelTexts(current), (QStringList{"Etapa atual: ", "Fabricação", "3 de 5"}));
        QCOMPARE(badgeTexts(current), QStringList{"Em andamento"});

        // The case view does not exist before its tab is chosen, so finding it later proves that
        // the button switched tabs.
        QVERIFY(!screen->findChild<QWidget *>("dadi-gy-case"));
        auto *see = strip->findChild<QPushButton *>("dadi-gy-see-tab");
        QCOMPARE(see->text(), QString("Ver caso"));
        QTest::mouseClick(see, Qt::LeftButton);
        QCOMPARE(screen->tab(), QString("gyoumu"));
        QTRY_VERIFY(screen->findChild<QWidget *>("dadi-gy-case"));
        auto *caseView = screen->findChild<QWidget *>("dadi-gy-case");
        auto *time = screen->findChild<QWidget *>("dadi-gy-time");
        QVERIFY(time);
        // The two parts may have different parents, so both positions are mapped to the screen
        // before they are compared. They are right once the layout has run, hence the retry.
        QTRY_VERIFY(caseView->mapTo(screen, QPoint()).y() < time->mapTo(screen, QPoint()).y());
        // The step cards belong to another tab and must be gone while this one is shown.
        QVERIFY(screen->findChildren<DadiStepCard *>().isEmpty());
        // The tab carries the name of the case itself, the same text as the strip's title.
        QCOMPARE(screen->findChild<QAbstractButton *>("dadi-ticket-tab-gyoumu")->accessibleName(),
                 QString("Caso C-2026-131"));
    }

    // Which of the two objects is present decides the strip and the parts of the tab; a
    // current step of kind "none" (or none) leaves the strip but not the case view.
    void partsShown_data()
    {
        // Holds the changes to make to the sample as JSON; the booleans after it say which widgets
        // must then exist.
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<bool>("caseView");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("stripCurrent");
        QTest::addColumn<bool>("currentBox");
        QTest::newRow("both") << QByteArray("{}") << true << true << true << true << true;
        // Without a case the strip goes as well as the case view, and the time table stands alone
        // in the tab.
        QTest::newRow("time only")
            << QByteArray(R"({"gyoumu_case":null})") << false << false << true << false << false;
        QTest::newRow("case only")
            << QByteArray(R"({"gyoumu":null})") << true << true << false << true << true;
        // A list in place of the case object reads as no case, so this row expects the same as
        // "time only".
        QTest::newRow("case a list") << QByteArray(R"({"gyoumu_case":[{"case_label":"x"}]})")
                                     << false << false << true << false << false;
        // The kind decides about the current step in the strip, but not about the box in the case
        // view.
        QTest::newRow("kind none") << QByteArray(R"({"current":{"kind":"none","title":"Etapa"}})")
                                   << true << true << true << false << true;
        QTest::newRow("kind empty") << QByteArray(R"({"current":{"title":"Etapa"}})") << true
                                    << true << true << false << true;
        // The reverse of the two rows above: the kind is there, so the strip keeps its step, but
        // the box in the case view needs a title.
        QTest::newRow("no title") << QByteArray(R"({"current":{"kind":"step","title":""}})") << true
                                  << true << true << true << false;
    }
    void partsShown()
    {
        QFETCH(QByteArray, edit);
        QFETCH(bool, strip);
        QFETCH(bool, caseView);
        QFETCH(bool, table);
        QFETCH(bool, stripCurrent);
        QFETCH(bool, currentBox);
        kjson::Object answer = sampleAnswer();
        // Kept in a variable of its own because the loop below refers into it.
        const kjson::Value changes = *kjson::parse(edit);
        // "current" is set inside the case, a null removes the whole key, and any other value
        // replaces it. So {"gyoumu_case":null} serves a ticket without the key, not one with a
        // null.
        for (const auto &entry : changes.as_object()) {
            if (entry.key() == "current")
                answer["gyoumu_case"].as_object()["current"] = entry.value();
            else if (entry.value().is_null())
                answer.erase(entry.key());
            else
                answer[entry.key()] = entry.value();
        }
        DadiTicketScreen *screen = open(answer);
        QVERIFY(screen->page());
        QCOMPARE(screen->findChild<QWidget *>("dadi-gy-strip") != nullptr, strip);
        QCOMPARE(screen->findChild<QWidget *>("dadi-gy-strip-current") != nullptr, stripCurrent);
        screen->selectTab(QStringLiteral("gyoumu"));
        // Looked up without waiting, so selectTab() must have built the content by the time it
        // returns.
        QCOMPARE(screen->findChild<QWidget *>("dadi-gy-case") != nullptr, caseView);
        QCOMPARE(screen->findChild<QWidget *>("dadi-gy-time") != nullptr, table);
        QCOMPARE(screen->findChild<QWidget *>("dadi-gy-current") != nullptr, currentBox);
        QVERIFY(screen->findChildren<DadiStepCard *>().isEmpty());
    }

    // The case view's pairs, pipeline, current step and products.
    void caseView()
    {
        kjson::Object answer = sampleAnswer();
        // A reference into `answer`, so the edits below end up in what open() serves.
        kjson::Object &gyoumuCase = answer["gyoumu_case"].as_object();
        // An empty product number is shown as a dash next to the case number, whereas no pair is
        // listed for the empty customer_po.
        gyoumuCase["product_no"] = "";
        gyoumuCase["customer_po"] = "";
        // With label, status and position empty, the title is all that is left to show, and no
        // badge may appear for the empty status.
        gyoumuCase["current"] = *kjson::parse(R"({"kind":"step","title":"Etapa atual","label":"",
            "status_label":"","position":""})");
        // "Projeto" is done and current at once. "Pintura" has the text "true", which does not
        // count as done, and the number 3 is no stage and is skipped.
        gyoumuCase["pipeline"] = *kjson::parse(R"([{"label":"Orçamento","done":true},
            {"label":"Projeto","done":true,"current":true},{"label":"Pintura","done":"true"}, 3])");
        // An id that is not a number, to see what a tap on that product does.
        gyoumuCase["products"].as_array()[2].as_object()["ticket_id"] = "abc";
        DadiTicketScreen *screen = open(answer);
        screen->selectTab(QStringLiteral("gyoumu"));
        auto *view = screen->findChild<QWidget *>("dadi-gy-case");
        QVERIFY(view);

        QCOMPARE(view->findChild<QLabel *>("dadi-gy-case-title")->text(),
                 QString("Caso C-2026-131"));
        QStringList captions;
        QStringList values;
        for (const QWidget *pair : view->findChildren<QWidget *>("dadi-gy-kv")) {
            // The pairs have a fixed width in this wide window; at 420 pixels another test expects
            // 300.
            QCOMPARE(pair->width(), 230);
            captions << pair->accessibleName();
            values << pair->findChild<QLabel *>("dadi-gy-kv-value")->text();
        }
        QCOMPARE(captions, (QStringList{"Nº do caso / Nº do produto", "Produto", "Cliente",
                                        "Usuário final", "Responsável", "Pedido", "Entrega"}));
        QCOMPARE(values, (QStringList{"C-2026-131 / —", "Suporte de aço", "Armazéns Pioneiro",
                                      "Centro de distribuição Jundiaí", "Maria Clara Ribeiro",
                                      "02/12/2026", "15/01/2027"}));

        // The stage colours are read from the properties "ground" and "ink", which spares the test
        // from examining pixels.
        QStringList stages;
        QStringList grounds;
        for (const QLabel *stage : view->findChildren<QLabel *>("dadi-gy-stage")) {
            stages << stage->text();
            grounds << stage->property("ground").toString() + "/" +
                           stage->property("ink").toString();
        }
        QCOMPARE(stages, (QStringList{"✓ Orçamento", "✓ Projeto", "Pintura"}));
        // Done, current and waiting, in that order. Being current wins over being done for the
        // colours, while the check mark stays.
        QCOMPARE(grounds, (QStringList{"#F1F5F9/#475569", "#6D28D9/#FFFFFF", "#F8FAFC/#94A3B8"}));

        auto *current = view->findChild<QWidget *>("dadi-gy-current");
        QVERIFY(current);
        QCOMPARE(current->findChild<QLabel *>("dadi-gy-current-text")->text(),
                 QString("Etapa atual"));
        QCOMPARE(badgeTexts(current), QStringList());

        QList<QAbstractButton *> products;
        // Copied into a list so the products can be picked by position.
        for (QAbstractButton *chip : view->findChildren<QAbstractButton *>("dadi-gy-product"))
            products << chip;
        QCOMPARE(products.size(), 3);
        QVERIFY(products.at(0)->findChild<QWidget *>("dadi-gy-product-chevron"));
        QVERIFY(!products.at(1)->findChild<QWidget *>("dadi-gy-product-chevron"));
        // The product without a chevron must not open anything. The pause gives a wrong navigation
        // the time to happen before the check.
        QTest::mouseClick(products.at(1), Qt::LeftButton);
        QVERIFY(kSettle());
        QVERIFY(!opened(screen));
        QTest::mouseClick(products.at(2), Qt::LeftButton);
        QTRY_VERIFY(opened(screen));
        // "abc" reads as 0, and the product still opens a screen, with that id.
        QCOMPARE(opened(screen)->ticketId(), 0);
    }

    void productOpensItsOrder()
    {
        // A narrow window, so the pairs take their wider form and the tap is tested in the phone
        // layout.
        DadiTicketScreen *screen = open(sampleAnswer(), QSize(420, 860));
        screen->selectTab(QStringLiteral("gyoumu"));
        const QList<QWidget *> pairs = screen->findChildren<QWidget *>("dadi-gy-kv");
        QVERIFY(!pairs.isEmpty());
        QCOMPARE(pairs.first()->width(), 300);
        auto *first = screen->findChild<QAbstractButton *>("dadi-gy-product");
        QVERIFY(first);
        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_VERIFY(opened(screen));
        QCOMPARE(opened(screen)->ticketId(), 1002);
        // The new order is pushed on top of the first one and does not replace it.
        QCOMPARE(m_env->navigator->depth(), 2);
    }

    // The summary card's tiles and notes by plan and difference.
    void timeSummary_data()
    {
        // The four values each drive a different part of the card: the tiles, the remaining note,
        // the difference warning and the text for a missing plan.
        QTest::addColumn<bool>("hasPlan");
        QTest::addColumn<bool>("diff");
        QTest::addColumn<QString>("noPlan");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("plan") << true << false << ""
                              << QStringList{"20 h 30", "18 h", "11 h 40", "6 h 20"};
        // Without a plan just the time of the case is left as a tile. The warning does not depend
        // on the plan, so it appears here.
        QTest::newRow("no plan, difference")
            << false << true << "Sem plano" << QStringList{"20 h 30"};
    }
    void timeSummary()
    {
        QFETCH(bool, hasPlan);
        QFETCH(bool, diff);
        QFETCH(QString, noPlan);
        QFETCH(QStringList, tiles);
        kjson::Object answer = sampleAnswer();
        // Changes the sample in place; the times themselves stay those of the fixture.
        kjson::Object &gyoumu = answer["gyoumu"].as_object();
        gyoumu["has_plan"] = hasPlan;
        gyoumu["diff"] = diff;
        gyoumu["no_plan_text"] = kjson::jstr(noPlan);
        DadiTicketScreen *screen = open(answer);
        screen->selectTab(QStringLiteral("gyoumu"));
        auto *time = screen->findChild<QWidget *>("dadi-gy-time");
        QVERIFY(time);
        QStringList shown;
        for (const QLabel *value : time->findChildren<QLabel *>("dadi-gy-kpi-value"))
            shown << value->text();
        QCOMPARE(shown, tiles);
        // A remaining time makes sense against a plan, so this note follows has_plan.
        QCOMPARE(time->findChild<QWidget *>("dadi-gy-remaining-note") != nullptr, hasPlan);
        auto *warning = time->findChild<QWidget *>("dadi-gy-diff");
        QCOMPARE(warning != nullptr, diff);
        // Names both times, 20 h 30 and 18 h, although this row has no tile for the plan.
        if (warning)
            QCOMPARE(warning->findChild<QLabel *>("dadi-gy-diff-text")->text(),
                     QString("Diferença: Tempo do caso 20 h 30 · Plano da OS 18 h"));
        auto *note = time->findChild<QWidget *>("dadi-gy-no-plan");
        // The note depends on its text alone: an empty no_plan_text means no note.
        QCOMPARE(note != nullptr, !noPlan.isEmpty());
        if (note)
            QCOMPARE(labelTexts(note), QStringList{noPlan});
    }

    // Process rows: figures by plan, the parts of the business time, files, the pairs of the
    // wide layout and the extra entries.
    void timeRows()
    {
        kjson::Object answer = sampleAnswer();
        kjson::Object &gyoumu = answer["gyoumu"].as_object();
        kjson::Array &rows = gyoumu["rows"].as_array();
        // Copied before the array grows, because push_back may move the elements and a reference
        // into it would then be invalid.
        const kjson::Value second = rows[1];
        const kjson::Value third = rows[2];
        rows.push_back(second);
        rows.push_back(third);
        // Not an object, so it must be left out: three rows of the sample and two copies make the
        // five cards counted below.
        rows.push_back("not a row");
        // One entry with an empty unit and one with a unit, for the two ways in which the chips
        // are written.
        gyoumu["extra"] = *kjson::parse(R"([{"label":"Reunião","minutes_label":"90 min","unit":""},
            {"label":"Visita","minutes_label":"30 min","unit":"obra"}])");
        DadiTicketScreen *screen = open(answer, QSize(900, 900));
        // 900 pixels is the first width that counts as wide; 899 is used for the narrow layout at
        // the end.
        QVERIFY(screen->wide());
        screen->selectTab(QStringLiteral("gyoumu"));
        auto *time = screen->findChild<QWidget *>("dadi-gy-time");
        QVERIFY(time);
        QCOMPARE(time->findChildren<QWidget *>("dadi-gy-row").size(), 5);
        const QList<QWidget *> lines = time->findChildren<QWidget *>("dadi-gy-row-line");
        // Five cards, two to a line, make three lines. The last has one card and one gap, which
        // keeps the card at half width.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last()->findChildren<QWidget *>("dadi-gy-row-gap").size(), 1);
        QCOMPARE(lines.first()->findChildren<QWidget *>("dadi-gy-row-gap").size(), 0);
        const QList<QWidget *> firstPair = lines.first()->findChildren<QWidget *>("dadi-gy-row");
        // Cards of one line are stretched to the same height, which holds once the layout has run,
        // so this is retried. The widths are compared after it for that reason.
        QTRY_COMPARE(firstPair.at(0)->height(), firstPair.at(1)->height());
        QCOMPARE(firstPair.at(0)->width(), firstPair.at(1)->width());

        const QList<QWidget *> cards = time->findChildren<QWidget *>("dadi-gy-row");
        // Turns a card into a list with one text per cell, "value | sub" when the cell has a
        // second line, so that a whole card can be compared at once.
        const auto cellsOf = [](const QWidget *card) {
            QStringList texts;
            for (const QWidget *cell : card->findChildren<QWidget *>("dadi-gy-cell")) {
                QString text = cell->findChild<QLabel *>("dadi-gy-cell-value")->text();
                if (auto *sub = cell->findChild<QLabel *>("dadi-gy-cell-sub"))
                    text += " | " + sub->text();
                texts << text;
            }
            return texts;
        };
        QWidget *cut = cards.at(0);
        QCOMPARE(cut->property("bar").toString(), QString("#1D4ED8"));
        // The first cell splits its total into the parts it is made of: 1 h and 30 min give 1 h
        // 30.
        QCOMPARE(cellsOf(cut),
                 (QStringList{"1 h 30 | 1 h + 30 min", "1 h 30 | Plano da OS", "0 h", "1 h 30"}));
        QCOMPARE(cut->findChild<QWidget *>("dadi-gy-cell")->width(), 190);
        auto *files = cut->findChild<GyoumuFileChips *>("dadi-gy-row-files");
        QVERIFY(files);
        // The files of a process sit on its own card; the row checked further down has none and so
        // no chips widget at all.
        QCOMPARE(files->chips().size(), 2);
        QVERIFY(!cut->findChild<QWidget *>("dadi-gy-row-diff"));

        // The third row stands in the case but not in the order's plan. It gets a grey bar, a
        // single cell and a badge in place of the plan figures.
        QWidget *outside = cards.at(2);
        QCOMPARE(outside->property("bar").toString(), QString("#CBD5E1"));
        QCOMPARE(cellsOf(outside), QStringList{"3 h | 3 h"});
        QCOMPARE(badgeTexts(outside), QStringList{"Só no caso"});
        QVERIFY(outside->findChild<QWidget *>("dadi-gy-row-diff"));
        QVERIFY(!outside->findChild<GyoumuFileChips *>());

        auto *extra = time->findChild<QWidget *>("dadi-gy-extra");
        QVERIFY(extra);
        // The unit follows in brackets when there is one; the empty unit adds nothing.
        QCOMPARE(badgeTexts(extra), (QStringList{"Reunião 90 min", "Visita 30 min (obra)"}));

        // Narrow: one card per line.
        m_env->window->resize(899, 900);
        // The navigator is resized along with the window, so that the screen inside really gets
        // the new width.
        m_env->navigator->resize(899, 900);
        QTRY_VERIFY(!screen->wide());
        // The narrow layout has no line widgets. The cards are looked up again from the screen
        // because the earlier pointers belong to the wide layout.
        QTRY_COMPARE(screen->findChildren<QWidget *>("dadi-gy-row-line").size(), 0);
        QCOMPARE(screen->findChildren<QWidget *>("dadi-gy-row").size(), 5);
        // Narrower than the 190 of the wide layout.
        QCOMPARE(screen->findChild<QWidget *>("dadi-gy-cell")->width(), 150);
    }

    // Photos: one square each, the name as tooltip, the box icon for one that does not load.
    void summaryPhotos()
    {
        kjson::Object answer = sampleAnswer();
        // A full address, a path without a host and an entry that is not an object. The last is
        // skipped, which leaves two photos.
        answer["summary"].as_object()["photos"] = kjson::Array{
            kjson::Object{{"name", "Obra"}, {"url", "https://acme.brisel.test/fotos/red.png"}},
            kjson::Object{{"name", "Falta"}, {"url", "/uploads/none.png"}}, "x"};
        // Serves the red picture by its path alone. Nothing answers for the second photo, so it
        // has to fail.
        m_routes = [](KLoopbackServer &loopback) {
            loopback.on("GET", QStringLiteral("/fotos/red.png"),
                        KScript::raw(200, "image/png", kPng(QColor(255, 0, 0), QSize(80, 60))));
        };
        DadiTicketScreen *screen = open(answer);
        auto *row = screen->findChild<QWidget *>("dadi-ticket-photos");
        QVERIFY(row);
        QVERIFY(screen->findChild<QWidget *>("dadi-ticket-summary-1")->isAncestorOf(row));
        const QList<QWidget *> photos = row->findChildren<QWidget *>("dadi-ticket-photo");
        QCOMPARE(photos.size(), 2);
        QCOMPARE(photos.at(0)->size(), QSize(26, 26));
        QCOMPARE(photos.at(0)->accessibleName(), QString("Obra"));
        auto *shown = photos.at(0)->findChild<KImage *>();
        auto *missing = photos.at(1)->findChild<KImage *>();
        // Loading runs in the background, so both end states are waited for. The failed one must
        // not keep its neighbour from being shown.
        QTRY_COMPARE(shown->state(), KImage::State::Shown);
        QTRY_COMPARE(missing->state(), KImage::State::Failed);
        // The middle of the 26-pixel square. The limits leave room for small colour changes from
        // scaling, and a failure prints the colour that was found.
        const QColor centre = photos.at(0)->grab().toImage().pixelColor(13, 13);
        QVERIFY2(centre.red() > 200 && centre.green() < 60, qPrintable(centre.name()));

        // The team follows the photos on the same line.
        const QList<DadiFace *> faces =
            screen->findChild<QWidget *>("dadi-ticket-summary-1")->findChildren<DadiFace *>();
        // The faces may wrap to the next line in a narrow card, so being to the right of the
        // photos or below them both count as following.
        if (!faces.isEmpty())
            QVERIFY(faces.first()->mapTo(screen, QPoint()).x() > row->mapTo(screen, QPoint()).x() ||
                    faces.first()->mapTo(screen, QPoint()).y() > row->mapTo(screen, QPoint()).y());
    }

    void noPhotos()
    {
        // An empty list leaves out the whole row, so no gap remains in the summary.
        kjson::Object answer = sampleAnswer();
        answer["summary"].as_object()["photos"] = kjson::Array();
        DadiTicketScreen *screen = open(answer);
        QVERIFY(screen->page());
        QVERIFY(!screen->findChild<QWidget *>("dadi-ticket-photos"));
    }

    // Order 1003's case, its time table with the files of a process, the photos the
    // workspace serves, and a product that opens order 1004.
    void caseTimeTablePhotosAndAProductsOrder()
    {
        // Every picture the ticket names is served.
        m_routes = [](KLoopbackServer &server) {
            // Answers the paths that have no route of their own. The ticket path keeps the answer
            // registered in open(), so JSON and pictures don't get mixed up.
            server.setFallback([](std::shared_ptr<KLocalHttpExchange> exchange) {
                exchange->respond(200, {{"Content-Type", "image/png"}}, kPng(Qt::darkCyan));
            });
        };
        DadiTicketScreen *screen = open(sampleAnswer());
        QVERIFY(screen->page().has_value());
        QVERIFY(screen->findChild<QWidget *>("dadi-gy-strip"));
        // Each photo has to load, since the fallback has a picture for whatever address the
        // fixture names.
        for (KImage *photo :
             screen->findChild<QWidget *>("dadi-ticket-photos")->findChildren<KImage *>())
            QTRY_COMPARE(photo->state(), KImage::State::Shown);
        QTest::mouseClick(screen->findChild<QPushButton *>("dadi-gy-see-tab"), Qt::LeftButton);
        QTRY_VERIFY(screen->findChild<QWidget *>("dadi-gy-time"));
        // The sample is not edited here, so its own three rows show, and the file chips found
        // first are those of a single process.
        QCOMPARE(screen->findChildren<QWidget *>("dadi-gy-row").size(), 3);
        QCOMPARE(screen->findChild<GyoumuFileChips *>()->chips().size(), 2);
        const QList<QAbstractButton *> products =
            screen->findChildren<QAbstractButton *>("dadi-gy-product");
        QCOMPARE(products.size(), 3);
        // The last product leads to order 1004, while the first one leads to 1002 in
        // productOpensItsOrder().
        QTest::mouseClick(products.last(), Qt::LeftButton);
        QTRY_VERIFY(opened(screen));
        DadiTicketScreen *other = opened(screen);
        // Waits for the second screen to load its own page, which goes further than the other
        // product tests: they stop once it is on top.
        QTRY_VERIFY(other->page().has_value());
        QCOMPARE(other->ticketId(), 1004);
    }
};

// Starts a full GUI application, because these tests lay out, click and grab real widgets.
QTEST_MAIN(TestTicketGyoumu)
#include "tst_ticket_gyoumu.moc"
