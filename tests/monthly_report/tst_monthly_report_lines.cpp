/*
 * Checks the monthly report's list of lines at two levels. Table tests build a KMlLineTable
 * straight from the fixture and read its model rows, the named parts of a row and the painted
 * pixels. Screen tests push MonthlyReportListScreen over a scripted server and follow its requests
 * through loads, reloads and forecast saves. start() has to run before open() or table(), since it
 * creates the environment both of them use. The parts of a row are rectangles inside one view and
 * not widgets, so tap() clicks the viewport at their centre.
 */
#include "manual_clock.h"
#include "screen_test_env.h"
#include "test_support.h"
#include "url_recorder.h"

#include "screens/monthly_report/ml_table.h"
#include "screens/monthly_report/monthly_report_list_screen.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_list_state.h"
#include "screens/monthly_report/mr_palette.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;
using Kind = KMlLineModel::Kind;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/monthly_report_list_page.php");

// Returns a separate object on each call, so a test can change its page without affecting a later
// one.
kjson::Object fixture()
{
    return kFixtureJson(QStringLiteral("monthly_report/lines.json")).as_object();
}

QByteArray bytes(const kjson::Object &page)
{
    return kjson::serialize(page);
}

// Serves both the opening arguments and the posted bodies, which lets a test compare JSON by
// content. Text that does not parse is handed on as a null pointer.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return kjson::object(value ? &*value : nullptr);
}

// Keeps the order in which the view lists the parts, so comparing the names also checks that
// order, for example that the lock comes before the link.
QStringList names(const QList<KMlLineDelegate::Part> &parts)
{
    QStringList out;
    for (const KMlLineDelegate::Part &part : parts)
        out << part.name;
    return out;
}

QString partText(const QList<KMlLineDelegate::Part> &parts, const QString &name)
{
    for (const KMlLineDelegate::Part &part : parts)
        if (part.name == name)
            return part.text;
    // A marker that differs from the empty string, so a missing part is not confused with a part
    // that has no text.
    return QStringLiteral("<none>");
}

} // namespace

class TstMonthlyReportLines : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_answer; ///< what every GET of the page answers

    // The width is left to the test because the layout depends on it: below 900 the screen shows
    // blocks instead of a table.
    void start(int width) { m_env = std::make_unique<KScreenTestEnv>(QSize(width, 860)); }
    MonthlyReportListScreen *open(const kjson::Object &page = fixture(),
                                  const QByteArray &args = "{}")
    {
        m_answer = bytes(page);
        // The handler reads m_answer anew for every request. A test can therefore assign another
        // page and call reload() to have the screen take it, without scripting the server again.
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respondJson(200, m_answer);
        });
        auto *screen = new MonthlyReportListScreen(parsed(args));
        m_env->navigator->push(screen);
        // A failure on screen ends the wait as well, so a load that goes wrong is noticed by the
        // caller's checks and not by running into the time limit.
        kWaitFor([screen] {
            return (screen->state().page() && !screen->state().busy()) || screen->showsFailure();
        });
        (void)kSettle();
        return screen;
    }
    /// A table of `page` alone, `width` wide.
    KMlLineTable *table(const kjson::Object &page, int width, bool wide = true)
    {
        auto *made =
            new KMlLineTable(area::monthly_report::MonthlyReportListPage::fromJson(page), wide, {});
        m_env->place(made);
        // This fixes the width of the table itself, independently of the window chosen in start().
        // Layout has to settle before rectangles or pixels are read from it.
        made->setFixedWidth(width);
        (void)kSettle();
        return made;
    }
    // Searches from row "from" and gives -1 when nothing matches. An empty partner accepts the
    // first row of the kind.
    static int rowOf(KMlLineView *view, Kind kind, const QString &partner = {}, int from = 0)
    {
        for (int row = from; row < view->lineModel()->rowCount(); ++row) {
            const KMlLineModel::Item &item = view->lineModel()->item(row);
            // The order of the tests matters: the line is looked at only after the kind has
            // matched and a partner was asked for, so heading rows are passed over without
            // touching it.
            if (item.kind == kind && (partner.isEmpty() || item.line->partner == partner))
                return row;
        }
        return -1;
    }
    static void tap(KMlLineView *view, int row, const QString &part)
    {
        for (const KMlLineDelegate::Part &each : view->partsOf(row)) {
            if (each.name == part) {
                // The click goes to the viewport because the rectangles of the parts are in its
                // coordinates.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, each.rect.center());
                return;
            }
        }
        // QFAIL marks the test as failed but returns only from this helper, which has to be void
        // for that. The calling test carries on with its next statement.
        QFAIL(qPrintable(QStringLiteral("no part %1 in row %2").arg(part).arg(row)));
    }
    int gets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == "GET";
        return n;
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << request;
        return out;
    }

private Q_SLOTS:
    // There is no init() to match, as a test picks its own width with start(). Resetting is
    // harmless for tests that created no environment, because the pointer is then simply null.
    void cleanup() { m_env.reset(); }

    void theColumnsFollowTheFlags_data()
    {
        QTest::addColumn<QByteArray>("columns");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QStringList>("block");
        // The three flags together add four columns to the basic five and raise the minimum width
        // from 608 to 1174. The block list has seven of the nine, since partner and amount are
        // left out of it.
        QTest::newRow("all three")
            << QByteArray(R"({"invoice_no":true,"kind":true,"bank_route":true})") << "out"
            << QStringList{"Pagamento",    "Fornecedor",      "Nº da nota",
                           "Departamento", "Tipo de despesa", "Banco",
                           "Forma",        "Valor",           "Situação"}
            << 1174 << QStringList{"Pagamento", "Nº da nota", "Departamento", "Tipo de despesa",
                                   "Banco",     "Forma",      "Situação"};
        // Only a JSON true switches a column on. The number 1, the text "true" and null all leave
        // it off, so the result is the basic set.
        QTest::newRow("flags not exactly true")
            << QByteArray(R"({"invoice_no":1,"kind":"true","bank_route":null})") << "out"
            << QStringList{"Pagamento", "Fornecedor", "Departamento", "Valor", "Situação"} << 608
            << QStringList{"Pagamento", "Departamento", "Situação"};
        // Here "columns" is a list and not an object, which counts as no flag set. The side
        // changes the first two labels but neither the number of columns nor the minimum width.
        QTest::newRow("income") << QByteArray("[]") << "in"
                                << QStringList{"Recebimento", "Cliente", "Departamento", "Valor",
                                               "Situação"}
                                << 608 << QStringList{"Recebimento", "Departamento", "Situação"};
    }
    void theColumnsFollowTheFlags()
    {
        QFETCH(QByteArray, columns);
        QFETCH(QString, side);
        QFETCH(QStringList, labels);
        QFETCH(int, minimum);
        QFETCH(QStringList, block);
        kjson::Object page = fixture();
        page["columns"] = *kjson::parse(columns);
        page["side"] = kjson::jstr(side);
        const QList<ml::Column> made =
            ml::columns(area::monthly_report::MonthlyReportListPage::fromJson(page));
        QStringList shown;
        for (const ml::Column &column : made)
            shown << column.label;
        QCOMPARE(shown, labels);
        QCOMPARE(ml::minimumWidth(made), minimum);
        QStringList under;
        for (const ml::Column &column :
             ml::blockColumns(made, area::monthly_report::MonthlyReportListPage::fromJson(page)))
            under << column.label;
        QCOMPARE(under, block);
    }

    void theTableScrollsSidewaysOrStretches_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<bool>("sideways");
        // The fixture's columns need 1174. A table 1000 wide keeps its sheet at that size and
        // scrolls, while at 1400 the sheet stretches to fill the table.
        QTest::newRow("1000") << 1000 << 1174 << true;
        QTest::newRow("1400") << 1400 << 1400 << false;
    }
    void theTableScrollsSidewaysOrStretches()
    {
        QFETCH(int, width);
        QFETCH(int, sheet);
        QFETCH(bool, sideways);
        // The window is wider than either table, so the width under test is the one set on the
        // table.
        start(1500);
        KMlLineTable *made = table(fixture(), width);
        KMlLineView *view = made->view();
        QCOMPARE(view->width(), sheet);
        QCOMPARE(made->horizontalScrollBar()->maximum() > 0, sideways);
        // The table is as tall as its content, plus the scroll bar when there is one. Leaving out
        // the bar's height would let it cover the end of the last row.
        QCOMPARE(made->height(),
                 view->contentHeight() + (sideways ? made->horizontalScrollBar()->height() : 0));
        // The partner column takes what the fixed ones leave.
        const int row = rowOf(view, Kind::Line, QStringLiteral("Aço Brasil"));
        const QRect link = view->partsOf(row).first().rect;
        // The partner column begins after the 96 of the first one, and its text is indented by 8,
        // so the link starts at 104.
        QCOMPARE(link.left(), 96 + 8);
        // The fixed columns take 954 together. On a sheet of 1400 the partner column is 446 wide
        // and ends at 542, so the link must stay left of 534. On a sheet of 1174 it is 220 wide,
        // and the limit is 308.
        QVERIFY(link.right() < 96 + (sheet - 954) - 8);
    }

    void groupColoursPaintTheStripesAndTonesThePills()
    {
        start(1500);
        KMlLineTable *made = table(fixture(), 1400);
        KMlLineView *view = made->view();
        QCOMPARE(view->lineModel()->groupCount(), 3); // "not a group" is passed over
        const QImage shot = view->viewport()->grab().toImage();
        // Samples the middle height of a row, so borders at its top and bottom do not matter. The
        // callers pass x = 1 to land inside the stripe at the left edge.
        const auto at = [&](int row, int x) {
            const QRect rect = view->visualRect(view->lineModel()->index(row));
            return shot.pixelColor(x, rect.center().y());
        };
        // "#2563EB" and "2563EB" are the same opaque blue; "blue" is slate grey.
        QList<int> heads;
        for (int row = 0; row < view->lineModel()->rowCount(); ++row)
            if (view->lineModel()->item(row).kind == Kind::Head)
                heads << row;
        QCOMPARE(heads.size(), 3);
        QCOMPARE(at(heads[0], 1), QColor(0x25, 0x63, 0xEB));
        QCOMPARE(at(heads[1], 1), QColor(0x25, 0x63, 0xEB));
        QCOMPARE(at(heads[2], 1), QColor(0x94, 0xA3, 0xB8));
        // Guards against reading the six digits as a colour with an alpha part, which could leave
        // the group partly transparent.
        QCOMPARE(view->lineModel()->group(1).color.alpha(), 255);
        // A line's stripe is the colour at 55 % over white.
        const QColor stripe = at(heads[0] + 1, 1);
        // For red the blend is (37 * 55 + 255 * 45) / 100, which is 135 in whole numbers; for blue
        // it is 244. The margin of 2 covers rounding during painting.
        QVERIFY(qAbs(stripe.red() - (0x25 * 55 + 255 * 45) / 100) <= 2);
        QVERIFY(qAbs(stripe.blue() - (0xEB * 55 + 255 * 45) / 100) <= 2);
        // The pills by tone: success green, a tone of "late", "" or none amber.
        const int pillX = 1400 - 92 + 8 + 3;
        const QList<std::pair<QString, QColor>> pills = {
            {"Aço Brasil", QColor(0xEC, 0xFD, 0xF5)},
            {"Imobiliária", QColor(0xFF, 0xFB, 0xEB)},
            {"Folha", QColor(0xFE, 0xF2, 0xF2)},
            {"Transportes", QColor(0xFF, 0xFB, 0xEB)},
            {"Metalúrgica", QColor(0xFF, 0xFB, 0xEB)},
            {"Cartão corporativo", QColor(0xEF, 0xF6, 0xFF)}};
        for (const auto &[partner, ground] : pills) {
            const int row = rowOf(view, Kind::Line, partner);
            const QRect rect = view->visualRect(view->lineModel()->index(row));
            const int y = rect.top() + 9 + (view->partsOf(row).isEmpty() ? 0 : 0);
            // Starts as an invalid colour, so the scan below looks at one pixel at least. If the
            // expected ground does not turn up within 30 pixels, the last one read stays here and
            // the comparison fails with it.
            QColor seen;
            // The pill stands centred in the first line: find its ground in the cell's column.
            for (int dy = 0; dy < 30 && seen != ground; ++dy)
                seen = shot.pixelColor(pillX, y + dy);
            QCOMPARE(seen, ground);
        }
    }

    void partnersLockAndLink_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<qint64>("id");
        // An id of -1 in this table means that no link is expected. It is not compared with
        // anything, since the test reads the id only when the parts contain "ml-link".
        QTest::newRow("id 12") << "Aço Brasil" << QStringList{"ml-link"} << qint64(12);
        // An id that is no number still gives a working link, which then opens with id 0. A fixed
        // line shows its lock before the link.
        QTest::newRow("id x, fixed")
            << "Imobiliária" << QStringList{"mr-fixed-lock", "ml-link"} << qint64(0);
        QTest::newRow("empty link") << "Folha" << QStringList{} << qint64(-1);
        // A card group offers its fold-out part and nothing else: no link, and no lock although
        // the line is fixed.
        QTest::newRow("card group, fixed")
            << "Cartão corporativo" << QStringList{"monthly-card-details"} << qint64(-1);
        QTest::newRow("card group 1") << "Transportes" << QStringList{} << qint64(-1);
    }
    void partnersLockAndLink()
    {
        QFETCH(QString, partner);
        QFETCH(QStringList, parts);
        QFETCH(qint64, id);
        start(1400);
        // Has to be switched on before the tap. Screens opened from then on are listed in "made"
        // together with the values they were given.
        m_env->recordScreens();
        KMlLineView *view = table(fixture(), 1300)->view();
        const int row = rowOf(view, Kind::Line, partner);
        QCOMPARE(names(view->partsOf(row)), parts);
        if (parts.contains("ml-link")) {
            tap(view, row, QStringLiteral("ml-link"));
            QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
            QCOMPARE(kjson::integer(m_env->made.first().values, "id"), id);
        } else {
            // A tap on the name opens nothing.
            const QRect rect = view->visualRect(view->lineModel()->index(row));
            // Aims at the name itself: 20 into the partner column, which begins at 96, and 18
            // below the top of the row. This shows that plain text does not react as a link would.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              QPoint(96 + 20, rect.top() + 18));
            kDrainEvents();
            QVERIFY(m_env->made.isEmpty());
        }
    }

    void aCardGroupFoldsOutAndStaysOpenAcrossLayoutsAndLoads()
    {
        start(1400);
        MonthlyReportListScreen *screen = open();
        KMlLineView *view = screen->table()->view();
        QVERIFY(view->wide());
        const int card = rowOf(view, Kind::Line, QStringLiteral("Cartão corporativo"));
        // Row count and height are noted while the group is folded. All later checks are made
        // against them, open being rows + 3.
        const int rows = view->lineModel()->rowCount();
        const int height = view->contentHeight();
        tap(view, card, QStringLiteral("monthly-card-details"));
        QCOMPARE(view->lineModel()->rowCount(), rows + 3);
        QVERIFY(view->contentHeight() > height);
        // The view grows at once, but the table around it may follow later, so this is waited for.
        // A table left shorter than its content would cut off the opened lines.
        QVERIFY(kWaitFor([&] { return screen->table()->height() >= view->contentHeight(); }));
        // Each card line: its partner cell, department and amount, and the manual mark.
        const QList<KMlLineDelegate::Part> visa = view->partsOf(card + 1);
        QCOMPARE(names(visa), (QStringList{"ml-summary", "ml-manual"}));
        QCOMPARE(partText(visa, "ml-summary"), QStringLiteral("Comercial · ¥86,400"));
        QCOMPARE(partText(visa, "ml-manual"), QStringLiteral("Manual"));
        // The three card lines differ on purpose: the first has a manual mark, the second a lock
        // and the third a link. All of them carry the summary of department and amount.
        QCOMPARE(names(view->partsOf(card + 2)), (QStringList{"mr-fixed-lock", "ml-summary"}));
        QCOMPARE(names(view->partsOf(card + 3)), (QStringList{"ml-link", "ml-summary"}));
        // Narrower than 900: blocks, still open; the heading row goes.
        m_env->window->resize(899, 860);
        m_env->navigator->resize(899, 860);
        // 899 is just below the limit of 900 for the wide table. The new layout may bring another
        // table object, so the view is fetched again afterwards and the earlier pointer is no
        // longer used.
        QVERIFY(kWaitFor([&] { return screen->table() && !screen->table()->view()->wide(); }));
        view = screen->table()->view();
        QVERIFY(view->isRowHidden(0));
        // The row count shows that the open group was carried over to the block layout, so that
        // knowledge must not be lost when the layout changes.
        QCOMPARE(view->lineModel()->rowCount(), rows + 3);
        // A reload keeps it open; a second tap closes it.
        const int before = gets();
        screen->reload();
        QVERIFY(kWaitFor([&] { return gets() == before + 1 && !screen->state().busy(); }));
        view = screen->table()->view();
        QCOMPARE(view->lineModel()->rowCount(), rows + 3);
        // The row number found at the beginning still fits: the reload brought the same page, and
        // the opened lines stand below the card's own row.
        tap(view, card, QStringLiteral("monthly-card-details"));
        QCOMPARE(view->lineModel()->rowCount(), rows);
    }

    void noGroupsShowTheEmptyText_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::newRow("empty") << QByteArray("[]");
        QTest::newRow("not a list") << QByteArray(R"({"rows":[]})");
        // The list has entries, but none is an object, so they are passed over and no group
        // remains. The result must look the same as for an empty list.
        QTest::newRow("no maps") << QByteArray(R"(["x", 3])");
    }
    void noGroupsShowTheEmptyText()
    {
        QFETCH(QByteArray, groups);
        start(1000);
        kjson::Object page = fixture();
        page["groups"] = *kjson::parse(groups);
        MonthlyReportListScreen *screen = open(page);
        // With no group there is no table at all, so callers of table() have to expect null and
        // not an empty table.
        QVERIFY(!screen->table());
        auto *empty = screen->findChild<QLabel *>(QStringLiteral("ml-empty"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("Nenhum lançamento"));
    }

    void theShortcutNeedsAnActionAndACount_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("shown");
        QTest::newRow("4") << QByteArray("4") << "approvals" << true;
        QTest::newRow("0") << QByteArray("0") << "approvals" << false;
        // The empty byte array stands for a page without the member. There is no JSON text for
        // "absent", which is why the test erases the key in this case instead of parsing the
        // value.
        QTest::newRow("absent") << QByteArray() << "approvals" << false;
        QTest::newRow("no number") << QByteArray("\"many\"") << "approvals" << false;
        // A usable count alone is not enough: with an empty action the button stays away.
        QTest::newRow("no action") << QByteArray("4") << "" << false;
    }
    void theShortcutNeedsAnActionAndACount()
    {
        QFETCH(QByteArray, count);
        QFETCH(QString, action);
        QFETCH(bool, shown);
        start(1000);
        // Created before the click so that it can catch the address the button opens.
        KUrlRecorder browser;
        kjson::Object page = fixture();
        page["action"] = kjson::jstr(action);
        if (count.isEmpty())
            page.erase("action_count");
        else
            page["action_count"] = *kjson::parse(count);
        MonthlyReportListScreen *screen = open(page);
        auto *button = screen->findChild<KMrButton *>(QStringLiteral("ml-action"));
        QCOMPARE(button != nullptr, shown);
        if (!button)
            return;
        QCOMPARE(button->accessibleName(), QStringLiteral("Aprovações pendentes (4) ↗"));
        button->click();
        QVERIFY(kWaitFor([&] { return !browser.urls.isEmpty(); }));
        QCOMPARE(browser.urls.first(),
                 QUrl(QStringLiteral("https://acme.brisel.test/modules/monthly/pending.php")));
    }

    void notesAreListEntriesAsPlainText()
    {
        start(1000);
        MonthlyReportListScreen *screen = open();
        QList<QFrame *> boxes = screen->findChildren<QFrame *>(QStringLiteral("ml-note"));
        QCOMPARE(boxes.size(), 3);
        QStringList texts;
        for (QFrame *box : boxes) {
            for (QLabel *label : box->findChildren<QLabel *>()) {
                // Plain text is required because the notes come from the server. The entry
                // "<b>texto</b>" must appear with its tags as characters and not as bold type.
                QCOMPARE(label->textFormat(), Qt::PlainText);
                texts << label->text();
            }
        }
        // An entry with an empty text keeps its box, so the positions in this list match the
        // entries shown.
        QCOMPARE(texts, (QStringList{QStringLiteral("Lançamentos com 🔒 são fixos."), QString(),
                                     QStringLiteral("<b>texto</b>")}));
        kjson::Object page = fixture();
        // A single text where a list is expected counts as no notes. It must not be shown as if it
        // were the one entry.
        page["notes"] = "Lançamentos fixos";
        m_answer = bytes(page);
        const int before = gets();
        screen->reload();
        QVERIFY(kWaitFor([&] { return gets() == before + 1 && !screen->state().busy(); }));
        (void)kSettle();
        // Checks visibility and not the number of boxes, because old ones may still exist as
        // hidden children after the reload. With no box left the check passes as well.
        const QList<QFrame *> left = screen->findChildren<QFrame *>(QStringLiteral("ml-note"));
        QVERIFY(
            std::none_of(left.begin(), left.end(), [](QFrame *box) { return box->isVisible(); }));
    }

    void backPopsOrOpensTheReport_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<bool>("route");
        QTest::addColumn<QString>("opened");
        QTest::newRow("a page below") << true << true << "";
        QTest::newRow("first page") << false << true << "MonthlyReportScreen";
        QTest::newRow("neither") << false << false << "";
    }
    void backPopsOrOpensTheReport()
    {
        QFETCH(bool, pushed);
        QFETCH(bool, route);
        QFETCH(QString, opened);
        start(1000);
        m_env->recordScreens();
        kjson::Object page = fixture();
        if (!route)
            page.erase("report_route");
        // This test scripts the server itself because open() pushes its screen, and half the
        // question here is what happens to a screen that was not pushed.
        m_env->server->on("GET", kPath, KScript::json(200, bytes(page)));
        auto *screen = new MonthlyReportListScreen;
        // Turns null when the screen is destroyed. After a pop this is the way to see that the
        // screen is gone without touching a dangling pointer.
        QPointer<MonthlyReportListScreen> guard(screen);
        if (pushed)
            m_env->navigator->push(screen);
        else
            m_env->place(screen);
        QVERIFY(kWaitFor([&] { return screen->state().page() && !screen->state().busy(); }));
        const int depth = m_env->navigator->depth();
        screen->findChild<KMrButton *>(QStringLiteral("ml-back"))->click();
        (void)kSettle();
        if (pushed) {
            QVERIFY(kWaitFor([&] { return guard.isNull(); }));
            QCOMPARE(m_env->navigator->depth(), depth - 1);
            return;
        }
        // With nothing below it, the screen opens the report if the page names a route. Without
        // "report_route" the button does nothing, and the list of opened screens stays empty.
        QCOMPARE(m_env->made.isEmpty(), opened.isEmpty());
        if (!opened.isEmpty()) {
            QCOMPARE(m_env->made.first().className, opened);
            QCOMPARE(kjson::str(kjson::object(m_env->made.first().values, "args"), "month"),
                     QStringLiteral("2025-03"));
        }
        // The placed screen is not removed by any pop, so it is destroyed here, while the
        // environment it works with still exists.
        delete screen;
    }

    void aForecastSavePostsThenReloads()
    {
        start(1000);
        // Time for the code under test moves only through advance(), which allows the delay before
        // sending to be checked to the millisecond.
        KManualClock clock;
        MonthlyReportListScreen *screen =
            open(fixture(), R"({"month":"2025-03","side":"out","dept":"eng","scope":""})");
        // The opening arguments become the query of the first load. The empty scope is left out
        // and not sent as "scope=".
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPath).first()),
                 QStringLiteral("month=2025-03&side=out&dept=eng"));
        // Counts requests from here on, both GET and POST. The first load is already over, so a
        // finished save has to bring this to exactly 2: the post and the reload.
        int served = 0;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            ++served;
            exchange->respondJson(200, bytes(fixture()));
        });
        m_env->server->onRaw("POST", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            ++served;
            exchange->respondJson(200, R"({"message":"Previsão salva"})");
        });
        auto *save =
            screen->findChild<QAbstractButton *>(QStringLiteral("monthly-forecast-save-VISA"));
        QVERIFY(save && save->isEnabled());
        save->click();
        QVERIFY(kSettle());
        auto *amount =
            m_env->window->findChild<QLineEdit *>(QStringLiteral("monthly-forecast-amount"));
        QVERIFY(amount);
        // Typed with a currency sign and spaces on purpose. The expected body has "1200000", so
        // everything but the digits of this input must be dropped before sending.
        amount->setText(QStringLiteral("¥ 1 200 000"));
        m_env->window->findChild<QAbstractButton *>(QStringLiteral("monthly-forecast-confirm"))
            ->click();
        QVERIFY(kSettle());
        clock.advance(std::chrono::milliseconds(249));
        QVERIFY(kSettle());
        // After 249 ms nothing may have been sent; one more millisecond releases the post.
        // Together the two steps fix the delay at 250 ms.
        QCOMPARE(served, 0);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return served == 2 && !screen->state().busy(); }));
        const QList<KLocalHttpRequest> sent = posts();
        QCOMPARE(sent.size(), 1);
        // Both sides are parsed first, so the comparison is made on the content and not on the
        // bytes of the body.
        QCOMPARE(parsed(sent.first().body),
                 parsed(R"({"action":"card_forecast_save","amount":"1200000","brand":"VISA",)"
                        R"("note":"","month":"2025-03"})"));
        // The query now has "scope=fixed", although the opening arguments held an empty scope. The
        // save therefore goes by the state after the load and not by the arguments.
        QCOMPARE(KScreenTestEnv::ownQuery(sent.first()),
                 QStringLiteral("month=2025-03&side=out&dept=eng&scope=fixed"));
        // One load from opening the screen and one after the save. This counter covers the whole
        // test, unlike "served".
        QCOMPARE(gets(), 2);
        QVERIFY(kWaitFor([&] { return m_env->snack() == QStringLiteral("Previsão salva"); }));
    }

    void aSaveWhileBusySendsNothingAndARefusalKeepsThePage()
    {
        start(1000);
        MonthlyReportListScreen *screen = open();
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            // The exchange is kept unanswered, so the reload hangs and the state stays busy for as
            // long as the test needs it.
            held.append(exchange);
        });
        m_env->server->on("POST", kPath, KScript::json(500, R"({"message":"x"})"));
        kjson::Object fields;
        fields["action"] = "card_forecast_save";
        fields["amount"] = "5";
        fields["brand"] = "JCB";
        fields["note"] = "";
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->saveForecast(fields);
        kDrainEvents();
        // The save is dropped and not queued. The later check for exactly one post confirms this,
        // as a queued one would have gone out once the held load was answered.
        QVERIFY(posts().isEmpty());
        held.first()->respondJson(200, bytes(fixture()));
        QVERIFY(kWaitFor([&] { return !screen->state().busy(); }));

        const int before = gets();
        screen->saveForecast(fields);
        QVERIFY(kWaitFor([&] { return screen->showsReloadBanner(); }));
        (void)kSettle();
        QCOMPARE(posts().size(), 1);
        // A refused save must not trigger a reload. The page on screen stays as it was, the state
        // is idle again, and the table is still there beneath the banner.
        QCOMPARE(gets(), before);
        QVERIFY(!screen->state().busy());
        QVERIFY(screen->table());
        // The search is limited to the banner, so the "x" has to be the server's message shown
        // there and not a text elsewhere on the screen.
        QList<QLabel *> texts = screen->findChild<QWidget *>(QStringLiteral("screen-error-banner"))
                                    ->findChildren<QLabel *>();
        QVERIFY(std::any_of(texts.begin(), texts.end(),
                            [](QLabel *label) { return label->text() == u"x"; }));
    }

    void theIncomeSideUnderlinesTheCountInBlue()
    {
        start(1000);
        kjson::Object page = fixture();
        page["side"] = "in";
        MonthlyReportListScreen *screen = open(page);
        auto *count = screen->findChild<QFrame *>(QStringLiteral("ml-count"));
        // The comparison ignores case because QColor::name() writes its hex digits in lower case,
        // while the style sheet may use either.
        QVERIFY(count->styleSheet().contains(mr::kInLine.name(), Qt::CaseInsensitive));
        // The category selector is absent on the income side, so code that looks it up has to cope
        // with null.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("ml-sel-cat")));
    }
};

// The generated moc code for the class above is included below this line, because the class is
// defined in this source file and not in a header.
QTEST_MAIN(TstMonthlyReportLines)
#include "tst_monthly_report_lines.moc"
