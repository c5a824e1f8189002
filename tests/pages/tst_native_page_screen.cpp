/*
 * Runs the page screen against a scripted local server and checks the requests it sends and the
 * widgets it shows. A typical test sets the routes with server->on, opens a screen through
 * openPage, waits with kWaitFor until the answer has been handled, then acts and looks at
 * requests, widgets or the snack bar. Answers come in through the event loop, so a check made
 * without waiting would look too early. Other tests call the screen's static helpers, the table
 * widget or the npt functions directly, often with blocks from tableOf. The environment in m_env
 * is made anew for each run, so routes and requests do not carry over.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/pages/native_page_frame.h"
#include "screens/pages/native_page_screen.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/native_page_table.h"
#include "screens/pages/native_page_table_model.h"
#include "ui/blocks/page_correspondence.h"
#include "ui/kit/panel.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/shaped_line.h"
#include "ui/runtime/pull_refresh.h"
#include "url_recorder.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QDirIterator>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

namespace {

// A GET here loads a page, and a POST here runs an ordinary action; actions with the transport
// native_action go to the address below instead.
const QString kView = QStringLiteral("/api/mobile/brisel/v1/page_view.php");
const QString kAction = QStringLiteral("/api/mobile/brisel/v1/page_action.php");

// Uses the parse result without a check, so the literal must be well-formed JSON with an object at
// the top.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// The inner scope matters: the painter ends first and then the writer, which completes the PDF in
// the buffer. Returning the bytes before that would give a file without its end, and the preview
// test needs one that opens.
QByteArray pdfBytes()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        QPainter painter(&writer);
        painter.drawText(60, 120, QStringLiteral("report"));
    }
    return bytes;
}

/// A table block of `rows` rows whose single "v" cells are given.
kjson::Object tableOf(const QStringList &values, const char *kind = "", bool withSort = false)
{
    kjson::Object column;
    column["key"] = "v";
    column["label"] = "V";
    column["kind"] = kind;
    kjson::Array rows;
    for (const QString &value : values) {
        kjson::Object cells;
        // With withSort a cell shows one thing and sorts by another: "10" becomes the text n10
        // with the sort value 10. A result such as n9, n10 then proves that the rows were ordered
        // by the sort value and not by what is shown.
        if (withSort) {
            kjson::Object cell;
            cell["text"] = kjson::jstr(QStringLiteral("n") + value);
            cell["sort"] = kjson::jstr(value);
            cells["v"] = cell;
        } else {
            cells["v"] = kjson::jstr(value);
        }
        kjson::Object row;
        row["cells"] = cells;
        rows.push_back(row);
    }
    kjson::Object table;
    table["type"] = "table";
    table["columns"] = kjson::Array{column};
    table["rows"] = rows;
    return table;
}

// Reads the rows back as their shown texts, so a test can compare an order as a plain list of
// strings.
QStringList column(const QList<kjson::Object> &rows)
{
    QStringList out;
    for (const kjson::Object &row : rows)
        out.append(npt::cellText(row, QStringLiteral("v")));
    return out;
}

} // namespace

/// The server-described page: its loads and query, pager and tabs, block layout, tables and
/// their sorting, actions, downloads and the CSV export.
class TestNativePageScreen : public QObject {
    Q_OBJECT
private:
    // Holds the server, the window and what the tests record. It is null between cleanup and the
    // next init.
    std::unique_ptr<KScreenTestEnv> m_env;

    // The args serve twice: their page member names the page and the whole object becomes the
    // first query. The request still carries page only once, as loadSendsThePageAndItsQuery shows.
    NativePageScreen *openPage(const QByteArray &args, const QString &label = QStringLiteral("L"))
    {
        const kjson::Object query = obj(args);
        auto *screen = new NativePageScreen(kjson::str(query, "page"), query, label);
        m_env->place(screen);
        return screen;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, and cleanup
    // after it.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 760)); }
    void cleanup() { m_env.reset(); }

    void loadSendsThePageAndItsQuery()
    {
        // The empty search object matters: it gives the field the default name q, so the q=ana of
        // the opening query must come back as the text of the field.
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"Clients","search":{},
                              "blocks":[{"type":"text","body":"hi"}]})"));
        NativePageScreen *screen = openPage(R"({"page":"developer/clients","q":"ana"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        const QList<KLocalHttpRequest> sent = m_env->server->requestsTo(kView);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(sent[0]), QStringLiteral("page=developer/clients&q=ana"));
        auto *search = screen->findChild<QLineEdit *>(QStringLiteral("np_search"));
        QVERIFY(search);
        QCOMPARE(search->text(), QStringLiteral("ana"));
        QCOMPARE(screen->frame()->title(), QStringLiteral("Clients"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("np-text")));
    }

    void anotherSchemaShowsOnlyTheWebButton()
    {
        // The title and the web address are used although the schema is unknown; only the blocks
        // are held back.
        m_env->server->on("GET", kView,
                          KScript::json(200, "{\"schema\":\"brisel-page/0\",\"title\":\"Old\","
                                             "\"web_url\":\"https://acme.brisel.test/old\","
                                             "\"blocks\":[{\"type\":\"text\",\"body\":\"x\"}]}"));
        NativePageScreen *screen = openPage(R"({"page":"demo/old"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        // The wait above ends as soon as the model is set. Running the queued events first keeps
        // the check for a missing text block from passing only because nothing has been drawn yet.
        kDrainEvents();
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("np-open-web")));
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("np-text")));
        QCOMPARE(screen->frame()->title(), QStringLiteral("Old"));
    }

    void failedReloadsKeepOrDropThePage()
    {
        int status = 200;
        // The handler holds status by reference, so changing the variable changes the answer to
        // the next request without a new route.
        m_env->server->on("GET", kView, [&status](const KLocalHttpRequest &) {
            return status == 200 ? KScript::json(200, R"({"title":"T"})")
                                 : KScript::json(status, R"({"message":"no"})");
        });
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        // A server error on a reload leaves the loaded page up and shows no failure, so a passing
        // fault does not take away what the user is reading.
        status = 500;
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(screen->state().model().has_value());
        QVERIFY(!screen->showsFailure());
        // A 404 says that the page itself is gone, so here the old model must go and the failure
        // must show.
        status = 404;
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->state().model().has_value());
    }

    void pullingTheScrollReloads()
    {
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T",
                              "blocks":[{"type":"text","body":"hi"}]})"));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        kDrainEvents();
        auto *pull = screen->findChild<KPullRefresh *>();
        QVERIFY(pull);
        // The pull must be tied to the page's own scroll area; on another one the gesture would
        // not follow the page's content.
        QCOMPARE(pull->area(), screen->findChild<QScrollArea *>(QStringLiteral("np-scroll")));
        pull->trigger();
        // Two requests in all: the load on opening and the one from the pull. The busy mark may
        // only go once that second load has ended.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kView).size() == 2; }));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(!pull->showsBusy());
    }

    void lateAnswersAreDropped()
    {
        int calls = 0;
        // The first answer is held back for 400 ms while the second comes at once, so the answers
        // arrive in the reverse order of their requests.
        m_env->server->on("GET", kView, [&calls](const KLocalHttpRequest &) {
            ++calls;
            return calls == 1 ? KScript::json(200, R"({"title":"first"})").withDelay(400)
                              : KScript::json(200, R"({"title":"second"})");
        });
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        // The reload must wait until the server has seen the first request. Otherwise the second
        // could be counted as call 1 and get the slow answer.
        QVERIFY(kWaitFor([&] { return calls == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->frame()->title() == u"second"; }));
        QVERIFY(kSettle()); // the first, late answer has arrived and been handled
        QCOMPARE(screen->frame()->title(), QStringLiteral("second"));
    }

    void pagerAndTabsWriteTheQuery()
    {
        // The page is the last of three, so next must be disabled and only prev can move. The tabs
        // name no parameter, so the default name tab applies.
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T",
            "pagination":{"page":3,"pages":3,"param":"pg"},
            "tabs":[{"key":"a","label":"A"},{"key":"b","label":"B","count":2.7}]})"));
        NativePageScreen *screen = openPage(R"({"page":"x","status":"open","pg":3})");
        QVERIFY(
            kWaitFor([&] { return screen->findChild<QToolButton *>(QStringLiteral("np_next")); }));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("np-page-label"))->text(),
                 QStringLiteral("3 / 3"));
        QVERIFY(!screen->findChild<QToolButton *>(QStringLiteral("np_next"))->isEnabled());
        m_env->server->clearRequests();
        // Going back from 3 writes pg=2 in the place pg already had and leaves status alone.
        screen->findChild<QToolButton *>(QStringLiteral("np_prev"))->click();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kView).size() == 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kView)[0]),
                 QStringLiteral("page=x&status=open&pg=2"));
        // Lets the load of the pager finish before the list is cleared, so that the single request
        // counted next is the one from the tab.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        m_env->server->clearRequests();
        // Changing the tab also removes pg from the query: page 2 of one tab means nothing in
        // another, so the new tab starts at its beginning.
        screen->set(QStringLiteral("tab"), kjson::Value("b"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kView).size() == 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kView)[0]),
                 QStringLiteral("page=x&status=open&tab=b"));
    }

    void gridWidths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("weights");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("widths");
        // The gap between two columns is 14: 1000 - 14 = 986, shared 2 to 1, gives 657.33 and
        // 328.67.
        QTest::newRow("weighted") << 2 << QByteArray("[2,1]") << 1000.0
                                  << QList<double>{657.33, 328.67};
        // Without weights a width of 1000 still gives one column, so each block takes the full
        // width.
        QTest::newRow("unweighted 1000")
            << 2 << QByteArray("null") << 1000.0 << QList<double>{1000, 1000};
        // At 1200 there are two columns, (1200 - 14) / 2 = 593. The third block gets the same
        // width, not the whole row.
        QTest::newRow("three at 1200")
            << 3 << QByteArray("null") << 1200.0 << QList<double>{593, 593, 593};
        // A weight of 0 or one as large as 150 makes the whole list void, not just that entry, and
        // the widths are those without weights: 1000 each here, 593 each in the next row.
        QTest::newRow("zero weight")
            << 2 << QByteArray("[0,1]") << 1000.0 << QList<double>{1000, 1000};
        QTest::newRow("heavy weight")
            << 2 << QByteArray("[150,1]") << 1200.0 << QList<double>{593, 593};
        // Two weights for three blocks do not match, so they are ignored as well.
        QTest::newRow("weights for three")
            << 3 << QByteArray("[1,1]") << 1000.0 << QList<double>{1000, 1000, 1000};
    }
    void gridWidths()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, weights);
        QFETCH(double, width);
        QFETCH(QList<double>, widths);
        // The text null parses to a JSON null, which stands for a grid without weights; the
        // pointer passed on is therefore not null in any of the rows.
        const kjson::Value parsed = *kjson::parse(weights);
        const QList<double> got = NativePageScreen::gridWidths(count, &parsed, width);
        QCOMPARE(got.size(), widths.size());
        // The expected widths are rounded to two decimals (657.33 for 657.333...), so an exact
        // comparison would fail.
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(std::fabs(got[i] - widths[i]) < 0.01, qPrintable(QString::number(got[i])));
    }

    // Gives a nested block a number of its own from its parent's number and its place. The values
    // fit 1000 + parent * 100 + child: 2 and 0 give 1200, 1201 and 1 give 121101. A parent of max
    // / 50 would overflow when multiplied by 100, so there is no index at all instead of a wrapped
    // one.
    void childIndices()
    {
        QCOMPARE(NativePageScreen::childIndex(2, 0), std::optional<qint64>(1200));
        QCOMPARE(NativePageScreen::childIndex(2, 2), std::optional<qint64>(1202));
        QCOMPARE(NativePageScreen::childIndex(1201, 1), std::optional<qint64>(121101));
        QCOMPARE(NativePageScreen::childIndex(std::numeric_limits<qint64>::max() / 50, 0),
                 std::optional<qint64>());
    }

    void hexColours()
    {
        // Eight digits start with the alpha, so 80 gives 128 and FF the full red. The short form,
        // names and digits that are not hex give no colour.
        const kjson::Value half("#80FF0000");
        const std::optional<QColor> red = area::pages::nativePageHexColor(kjson::plainStr(&half));
        QVERIFY(red);
        QCOMPARE(red->red(), 255);
        QCOMPARE(red->alpha(), 128);
        const kjson::Value shortHex("#F00");
        QVERIFY(!area::pages::nativePageHexColor(kjson::plainStr(&shortHex)));
        const kjson::Value name("green");
        QVERIFY(!area::pages::nativePageHexColor(kjson::plainStr(&name)));
        const kjson::Value notHex("#GGGGGG");
        QVERIFY(!area::pages::nativePageHexColor(kjson::plainStr(&notHex)));
        // A tone, unlike a plain hex colour, always resolves in these cases: a known name, a hex
        // text, and the same blue for an empty or an unknown one.
        QCOMPARE(npt::tone(QString()), QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(npt::tone(QStringLiteral("danger")), QColor(0xDC, 0x26, 0x26));
        QCOMPARE(npt::tone(QStringLiteral("#123456")), QColor(0x12, 0x34, 0x56));
        QCOMPARE(npt::tone(QStringLiteral("nonsense")), QColor(0x1E, 0x5D, 0xC8));
    }

    void blocksDrawByKind()
    {
        // The widget names count the blocks from 0: the table is 0, the text 1, the thread 2 and
        // the unknown kind 3. An unknown kind must still get its panel, so that one new type on
        // the server does not leave a hole in the page.
        m_env->server->on("GET", kView, KScript::json(200, R"({"blocks":[
            {"type":"table","columns":[{"key":"v","label":"V"}],"rows":[{"cells":{"v":"a"}}]},
            {"type":"text","title":"Help","body":"b","collapsible":true,"collapsed":true},
            {"type":"correspondence","items":[{"body":"1"},{"body":"2"},{"body":"3"}]},
            {"type":"nope","title":"Unknown"}]})"));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        kDrainEvents();
        QVERIFY(screen->findChild<NativePageTable *>(QStringLiteral("np-table-0")));
        QVERIFY(!screen->findChild<QToolButton *>(QStringLiteral("np-csv-0")));
        // A thread draws one widget per item, named by block and item: np-correspondence-2-0 to
        // np-correspondence-2-2.
        for (int i = 0; i < 3; ++i)
            QVERIFY(screen->findChild<KPageCorrespondence *>(
                QStringLiteral("np-correspondence-2-%1").arg(i)));
        QVERIFY(screen->findChild<KPanel *>(QStringLiteral("np-block-3")));

        // The block has no collapse key of its own, so the panel goes by its position, written #1.
        auto *panel = screen->findChild<KPanel *>(QStringLiteral("np_acc_#1"));
        QVERIFY(panel);
        QCOMPARE(panel->collapsed(), std::optional<bool>(true));
        // Emitting the signal stands in for a tap on the panel's header.
        Q_EMIT panel->toggled();
        QCOMPARE(panel->collapsed(), std::optional<bool>(false));
        // The server says collapsed again in the second answer, yet the user's choice must win.
        // The panel is looked up anew because the reload may have replaced the widget.
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        panel = screen->findChild<KPanel *>(QStringLiteral("np_acc_#1"));
        QVERIFY(panel);
        QCOMPARE(panel->collapsed(), std::optional<bool>(false));
    }

    void tableLayoutByWidth()
    {
        NativePageTable table(area::pages::NativePageColumn::listOf(
                                  kjson::objects(kjson::at(tableOf({"a", "b"}), "columns"))),
                              kjson::objects(kjson::at(tableOf({"a", "b"}), "rows")), {"", ""}, {});
        // 900 is the first wide width. One pixel less uses the narrow layout, which has no header
        // row, so the sort button must be hidden.
        table.resize(899, 400);
        QVERIFY(!table.wide());
        QVERIFY(table.findChild<QToolButton *>(QStringLiteral("np_sort_v"))->isHidden());
        table.resize(900, 400);
        m_env->place(&table);
        // The size is set again after placing, so the check does not depend on the size the window
        // gives the table.
        table.resize(900, 400);
        QVERIFY(table.wide());
        QVERIFY(!table.findChild<QToolButton *>(QStringLiteral("np_sort_v"))->isHidden());
    }

    void shapedLinesDrawAsDrawTextDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wrapWidth");
        // Tells whether wrapLines is to hand back a layout for direct painting. By the rows below
        // that needs a text on a single line that starts left to right and has no tab, line feed,
        // length variants or outer blanks; right-to-left words inside it are fine.
        QTest::addColumn<bool>("shaped");
        QTest::newRow("plain") << QStringLiteral("Acme 12") << 200.0 << true;
        QTest::newRow("money") << QString::fromUtf8("¥95028") << 200.0 << true;
        QTest::newRow("ampersand") << QStringLiteral("A & B && C") << 200.0 << true;
        QTest::newRow("kerning and ligatures")
            << QStringLiteral("fi ffl AV To WA") << 200.0 << true;
        QTest::newRow("accents") << QString::fromUtf8("Ação São João") << 200.0 << true;
        QTest::newRow("right-to-left inside") << QString::fromUtf8("abc שלום def") << 200.0 << true;
        QTest::newRow("other scripts") << QString::fromUtf8("日本語 😀") << 200.0 << true;
        QTest::newRow("right-to-left start") << QString::fromUtf8("שלום abc") << 200.0 << false;
        QTest::newRow("tab") << QStringLiteral("a\tb") << 200.0 << false;
        QTest::newRow("line feed") << QStringLiteral("a\nb") << 200.0 << false;
        QTest::newRow("length variants") << QStringLiteral("long\x9cshort") << 200.0 << false;
        QTest::newRow("outer blanks") << QStringLiteral(" a ") << 200.0 << false;
        QTest::newRow("two lines") << QStringLiteral("one two three four") << 40.0 << false;
        QTest::newRow("wider than the column")
            << QStringLiteral("Supercalifragilistic") << 30.0 << false;
    }
    void shapedLinesDrawAsDrawTextDoes()
    {
        // A one-line cell is painted from the layout that measured it: the same pixels as the
        // painter's own text drawing, at fractional places, in rectangles too small for it
        // (clipped) and empty ones (nothing drawn).
        QFETCH(QString, text);
        QFETCH(double, wrapWidth);
        QFETCH(bool, shaped);
        for (const auto &[px, weight] :
             {std::pair{13, QFont::Normal}, std::pair{14, QFont::Bold}}) {
            QFont font = QApplication::font();
            font.setPixelSize(px);
            font.setWeight(weight);
            std::shared_ptr<const QTextLayout> layout;
            // The layout pointer is filled only when the text qualifies. The other rows end here,
            // since there is nothing to compare for them.
            const QStringList lines = NativePageTable::wrapLines(text, font, wrapWidth, 2, &layout);
            QCOMPARE(bool(layout), shaped);
            if (!layout)
                continue;
            QCOMPARE(lines, QStringList{text});
            // Three alignments, four rectangles and two direction settings for each of the two
            // fonts make 48 comparisons for a shaped text.
            for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
                for (const QRectF rect : {QRectF(10.3, 7.6, 180.25, 17.2), QRectF(5, 5, 200, 15),
                                          QRectF(20.5, 3.5, 24.7, 9.3), QRectF(8, 8, 0, 16)}) {
                    // Runs once with the painter's own direction setting and once with left to
                    // right set outright, since the direction affects where drawText puts an
                    // aligned text.
                    for (const bool leftToRight : {false, true}) {
                        // Draws the same text in one of two ways on a fresh white image with equal
                        // font and pen, so a difference between two images can only come from the
                        // drawing call. The rectangles end above y = 25, which leaves the black
                        // strip at 30 free of text.
                        auto paint = [&](bool fromLayout) {
                            QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
                            image.fill(Qt::white);
                            QPainter p(&image);
                            if (leftToRight)
                                p.setLayoutDirection(Qt::LeftToRight);
                            p.setFont(font);
                            p.setPen(QColor(0x1E, 0x29, 0x3B));
                            if (fromLayout)
                                KShapedLine::draw(p, *layout, rect, align);
                            else
                                p.drawText(rect, int(align | Qt::AlignVCenter), text);
                            // Whatever is drawn next is not clipped by it.
                            p.fillRect(QRectF(0, 30, 240, 4), Qt::black);
                            return image;
                        };
                        // The images must match pixel for pixel. The message names the case,
                        // because the data row alone does not say which font, alignment or
                        // rectangle failed.
                        QVERIFY2(paint(true) == paint(false),
                                 qPrintable(QStringLiteral("%1px align %2 rect %3,%4 %5x%6")
                                                .arg(px)
                                                .arg(int(align))
                                                .arg(rect.x())
                                                .arg(rect.y())
                                                .arg(rect.width())
                                                .arg(rect.height())));
                    }
                }
            }
        }
    }

    void tableMeasuresOnlyWhatItShows()
    {
        // Row 150 wraps into many lines: until it is measured its height is a guess from its
        // length.
        QList<kjson::Object> rows;
        // Row 150 holds 1500 characters, the others a few. Only row 199 has a target and an
        // action, so only it can show a menu.
        for (int i = 0; i < 200; ++i) {
            kjson::Object cells;
            cells["v"] = kjson::jstr(i == 150 ? QStringLiteral("long ").repeated(300)
                                              : QStringLiteral("r%1").arg(i));
            kjson::Object row;
            row["id"] = i;
            row["cells"] = cells;
            if (i == 199) {
                row["route"] = "task";
                row["actions"] = kjson::Array{obj(R"({"key":"a","label":"A"})")};
            }
            rows.append(row);
        }
        kjson::Object opened;
        NativePageTable::Hooks hooks;
        // Catches the row a tap opens instead of going to a screen.
        hooks.open = [&](const kjson::Object &target) { opened = target; };
        NativePageTable table({area::pages::NativePageColumn::fromJson(
                                  obj(R"({"key":"v","label":"V","wrap":true})"))},
                              rows, {""}, hooks);
        // Must come before the first keyRect call: asking for the place of a cell measures its row
        // and replaces the guess.
        const int guessed = table.heightForWidth(1000);
        table.resize(1000, guessed);
        const QRect tall = table.keyRect(QStringLiteral("np_cell_150_v"));
        QVERIFY(tall.height() > 100);
        const int measured = table.heightForWidth(1000);
        QVERIFY(measured > 200 * 30);
        // The rows below moved with it; the ones around it touch it.
        const QRect before = table.keyRect(QStringLiteral("np_cell_149_v"));
        const QRect after = table.keyRect(QStringLiteral("np_cell_151_v"));
        QVERIFY(before.bottom() < tall.top() && after.top() > tall.bottom());
        // The gap above the tall row equals the one below it, so the rows after it were moved by
        // its real height. One pixel is allowed for rounding to whole numbers.
        QVERIFY(qAbs((after.top() - tall.bottom()) - (tall.top() - before.bottom())) <= 1);
        // Another width keeps its own heights; going back measures nothing again.
        QVERIFY(table.heightForWidth(600) > 0);
        QCOMPARE(table.heightForWidth(1000), measured);
        // A tap far down the table finds its row; the menu key names the last row.
        table.resize(1000, measured);
        const QRect last = table.keyRect(QStringLiteral("np_cell_199_v"));
        QVERIFY(!last.isEmpty());
        QVERIFY(!table.keyRect(QStringLiteral("np_row_menu_199")).isEmpty());
        // Row 198 exists but has no actions, so its menu has no place. Row 200 does not exist, and
        // asking for it gives an empty rectangle as well.
        QVERIFY(table.keyRect(QStringLiteral("np_row_menu_198")).isEmpty());
        QVERIFY(table.keyRect(QStringLiteral("np_cell_200_v")).isEmpty());
        QTest::mouseClick(&table, Qt::LeftButton, {}, last.center());
        QCOMPARE(kjson::integer(opened, "id"), qint64(199));
        // Painting the whole table measures every row: the height is then exact and stays.
        QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
        table.render(&image);
        const int painted = table.heightForWidth(1000);
        // The second pass finds every row measured, so it must not change the height again.
        table.render(&image);
        QCOMPARE(table.heightForWidth(1000), painted);
    }

    void rowsFooterInPortuguese()
    {
        // The environment made by init is taken down before the one in Portuguese is built, so the
        // two do not exist side by side.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 760), QStringList(), "pt");
        kjson::Object table = tableOf({"a", "b"});
        // The total is larger than the two rows sent. The footer must show the server's 1234, not
        // the count of rows, and without a thousands separator.
        table["total"] = 1234;
        kjson::Object page;
        page["blocks"] = kjson::Array{table};
        const QByteArray body = kjson::serialize(page);
        m_env->server->on("GET", kView, KScript::json(200, body));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->findChild<QLabel *>(QStringLiteral("np-rows-0")); }));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("np-rows-0"))->text(),
                 QStringLiteral("1234 registros"));
    }

    void localSorting()
    {
        // Money sorts by amount: 900 comes before 1,200, although as text the "1" would put 1,200
        // first.
        QCOMPARE(column(npt::rows(
                     0, tableOf({QString::fromUtf8("¥1,200"), QString::fromUtf8("¥900")}, "money"),
                     {}, NativePageSort{0, "v", true})),
                 (QStringList{QString::fromUtf8("¥900"), QString::fromUtf8("¥1,200")}));
        // The same cells with and without a numeric kind. As numbers 9 comes before 10; without a
        // kind the sort values compare as text and "10" comes first.
        QCOMPARE(column(npt::rows(0, tableOf({"10", "9"}, "number", true), {},
                                  NativePageSort{0, "v", true})),
                 (QStringList{"n9", "n10"}));
        QCOMPARE(
            column(npt::rows(0, tableOf({"10", "9"}, "", true), {}, NativePageSort{0, "v", true})),
            (QStringList{"n10", "n9"}));
        // Another block's sort and the search filter.
        QCOMPARE(column(npt::rows(1, tableOf({"b", "a"}), {}, NativePageSort{0, "v", true})),
                 (QStringList{"b", "a"}));
        // The search text is trimmed and its case ignored, so " ANA " finds both "Ana" and "ana
        // b".
        QCOMPARE(column(npt::rows(0, tableOf({"Ana", "Bruno", "ana b"}), QStringLiteral(" ANA "),
                                  std::nullopt)),
                 (QStringList{"Ana", "ana b"}));
        // Equal rows keep the server's order in both directions.
        QCOMPARE(column(npt::rows(0, tableOf({"x", "a", "x"}), {}, NativePageSort{0, "v", false})),
                 (QStringList{"x", "x", "a"}));
    }

    // Each row is one search text. The rows do not say what it should find: the test compares
    // filtering through the prepared texts with filtering through the cells themselves.
    void searchTextsFilterAsTheCellsDo_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::newRow("case") << QStringLiteral(" ANA ");
        QTest::newRow("inside a cell") << QStringLiteral("na s");
        QTest::newRow("across two cells") << QStringLiteral("Souza 12");
        QTest::newRow("accented upper case") << QStringLiteral("JOÃO");
        QTest::newRow("map cell text") << QStringLiteral("pago");
        QTest::newRow("map cell label") << QStringLiteral("etiqueta");
        QTest::newRow("number cell") << QStringLiteral("2024");
        QTest::newRow("separator") << QStringLiteral("a\x1fb");
        QTest::newRow("none") << QStringLiteral("zzz");
    }
    void searchTextsFilterAsTheCellsDo()
    {
        QFETCH(QString, needle);
        // Two columns; texts, maps with `text` or `label`, a number, a missing cell, an entry
        // that is no row and a cell holding the separator itself.
        const kjson::Object table = obj(R"({"type":"table",
            "columns":[{"key":"name"},{"key":"n"}],
            "rows":[{"cells":{"name":"Ana Souza","n":"12"}},
                    {"cells":{"name":"joão","n":{"text":"Pago"}}},
                    7,
                    {"cells":{"name":{"label":"Etiqueta"},"n":2024}},
                    {"cells":{"name":"a\u001fb"}},
                    {"cells":{}}]})");
        const QStringList texts = npt::searchTexts(table);
        // There is one text per entry, the 7 included although it is no row, because the texts are
        // matched to the rows by position. Leaving it out would shift the ones after it.
        QCOMPARE(texts.size(), 6);
        QCOMPARE(npt::rows(0, table, needle, std::nullopt, &texts),
                 npt::rows(0, table, needle, std::nullopt));
        // Texts of another answer (a row count that differs) are not used.
        const QStringList stale = texts.mid(1);
        // Five texts for six entries cannot be matched by position, so they must be ignored and
        // the cells read again.
        QCOMPARE(npt::rows(0, table, needle, std::nullopt, &stale),
                 npt::rows(0, table, needle, std::nullopt));
    }

    void searchKeepsWorkingAcrossAnswers()
    {
        int answer = 0;
        // The counter goes up after it is tested, so the first request gets the first table and
        // later ones the second. Both have three rows on purpose: a check of the row count alone
        // could not tell them apart.
        m_env->server->on("GET", kView, [&answer](const KLocalHttpRequest &) {
            kjson::Object page;
            page["search"] = kjson::Object{};
            page["blocks"] = kjson::Array{answer++ == 0 ? tableOf({"Ana", "Bruno", "ana b"})
                                                        : tableOf({"Carla", "Diana", "Eva"})};
            return KScript::json(200, kjson::serialize(page));
        });
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        auto *search = screen->findChild<QLineEdit *>(QStringLiteral("np_search"));
        QVERIFY(search);
        // Selecting all first makes the typed keys replace the old search text instead of adding
        // to it.
        auto type = [search](const QString &text) {
            search->selectAll();
            QTest::keyClicks(search, text);
        };
        // Looks the table up at each call, since a new answer may bring a new widget, and gives 0
        // while there is none.
        auto shown = [screen] {
            auto *table = screen->findChild<NativePageTable *>(QStringLiteral("np-table-0"));
            return table ? table->rowCount() : 0;
        };
        type(QStringLiteral("an"));
        QVERIFY(kWaitFor([&] { return shown() == 2; }));
        type(QStringLiteral("bru"));
        QVERIFY(kWaitFor([&] { return shown() == 1; }));
        // A new answer of as many rows: the kept texts of the old one ("Ana", "ana b") go.
        screen->reload();
        QVERIFY(kWaitFor([&] { return answer == 2 && !screen->state().loading(); }));
        type(QStringLiteral("an"));
        // In the new rows only Diana contains "an". With the texts of the old answer the first and
        // third rows would match and 2 would show.
        QVERIFY(kWaitFor([&] { return shown() == 1; }));
        kDrainEvents();
        QCOMPARE(shown(), 1);
    }

    void mixedRowsSortSoundly()
    {
        QStringList values;
        const char *const kinds[] = {"2", "10", "10.0.0", ""};
        // 7919 leaves 3 when divided by 4, so the values repeat in the order "2", "", "10.0.0",
        // "10", with 2500 of each. Numbers, a text that is no number and blanks are thus mixed
        // throughout.
        for (int i = 0; i < 10000; ++i)
            values.append(QString::fromLatin1(kinds[(i * 7919) % 4]));
        const kjson::Object table = tableOf(values, "number");
        const QList<kjson::Object> sorted = npt::rows(0, table, {}, NativePageSort{0, "v", true});
        QCOMPARE(sorted.size(), 10000);
        QStringList sortedValues = column(sorted);
        sortedValues.sort();
        QStringList original = values;
        original.sort();
        // Checks that no row was lost or doubled, not their order. A comparison that contradicts
        // itself between numbers and texts breaks the rules of a sort, and its result can then be
        // anything.
        QCOMPARE(sortedValues, original);
    }

    void headerTapsCycleAndServerSort()
    {
        m_env->server->on("GET", kView, KScript::json(200, R"({
            "server_sort":{"param":"order","direction_param":"dir","key":"date","direction":"asc"},
            "blocks":[{"type":"table","columns":[{"key":"name","label":"Name"},
                {"key":"date","label":"Date","sort_key":"date"},
                {"key":"fixed","label":"F","sortable":false}],
                "rows":[{"cells":{"name":"b","date":"1"}},{"cells":{"name":"a","date":"2"}}]},
              {"type":"table","columns":[{"key":"v","label":"V"}],"rows":[{"cells":{"v":"z"}}]}]})"));
        NativePageScreen *screen = openPage(R"({"page":"x","p":4})");
        QVERIFY(kWaitFor(
            [&] { return screen->findChild<NativePageTable *>(QStringLiteral("np-table-0")); }));
        // Finds the table and the button again at each call, so no pointer to a widget that a
        // redraw replaced is used.
        auto header = [&](const char *key) {
            return screen->findChild<NativePageTable *>(QStringLiteral("np-table-0"))
                ->findChild<QToolButton *>(QLatin1String(key));
        };
        QVERIFY(kWaitFor([&] { return header("np_sort_date")->isVisible(); }));
        // The mark is there before any tap: it comes from the server_sort of the answer, which
        // says date, ascending.
        QVERIFY(header("np_sort_date")->text().endsWith(QStringLiteral(" ▲")));
        const area::pages::NativePageColumn nameColumn =
            area::pages::NativePageColumn::fromJson(obj(R"({"key":"name","label":"Name"})"));
        QStringList marks;
        for (int i = 0; i < 3; ++i) {
            // This column has no sort_key, so the taps sort on the device and go ascending,
            // descending, ascending.
            screen->sortColumn(0, nameColumn);
            kDrainEvents();
            marks.append(header("np_sort_name")->text().right(2));
        }
        QCOMPARE(marks, (QStringList{" ▲", " ▼", " ▲"}));
        // There is one local sort for the whole page, so sorting block 1 takes it away from block
        // 0.
        screen->sortColumn(1, area::pages::NativePageColumn::fromJson(obj(R"({"key":"v"})")));
        QCOMPARE(screen->state().sort()->block, qint64(1));
        // A fixed column changes nothing: the sort stays with block 1.
        screen->sortColumn(
            0, area::pages::NativePageColumn::fromJson(obj(R"({"key":"fixed","sortable":false})")));
        QCOMPARE(screen->state().sort()->block, qint64(1));

        m_env->server->clearRequests();
        // A column with a sort_key asks the server. Date was ascending, so the tap turns it to
        // desc, and p goes from 4 back to 1, because page 4 of another order shows unrelated rows.
        // The local sort is cleared, or it would reorder what the server sorted.
        screen->sortColumn(
            0, area::pages::NativePageColumn::fromJson(obj(R"({"key":"date","sort_key":"date"})")));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kView).size() == 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kView)[0]),
                 QStringLiteral("page=x&p=1&order=date&dir=desc"));
        QVERIFY(!screen->state().sort());
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        m_env->server->clearRequests();
        // A key other than the one the server reports starts ascending again.
        screen->sortColumn(
            0, area::pages::NativePageColumn::fromJson(obj(R"({"key":"name","sort_key":"name"})")));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kView).size() == 1; }));
        QVERIFY(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kView)[0]).contains("dir=asc"));
    }

    void serverSortSwitchesOff()
    {
        // The second argument is the pager's parameter. The sort is off when it shares that name,
        // when the pager itself uses the reserved name page, when column and direction share one
        // name, or when it is no object. An empty object is enough to switch it on with the
        // default names.
        QVERIFY(!npt::serverSort(obj(R"({"server_sort":{"param":"p"}})"), QStringLiteral("p")));
        QVERIFY(!npt::serverSort(obj(R"({"server_sort":{}})"), QStringLiteral("page")));
        QVERIFY(!npt::serverSort(obj(R"({"server_sort":{"param":"a","direction_param":"a"}})"),
                                 QStringLiteral("p")));
        QVERIFY(!npt::serverSort(obj(R"({"server_sort":[]})"), QStringLiteral("p")));
        QVERIFY(npt::serverSort(obj(R"({"server_sort":{}})"), QStringLiteral("p")));
    }

    void linkCellOpensItsTarget()
    {
        m_env->recordScreens();
        m_env->server->on("GET", kView, KScript::json(200, R"({"blocks":[{"type":"table",
            "columns":[{"key":"t","label":"T"},{"key":"n","label":"N"}],
            "rows":[{"id":3,"route":"task","cells":{"t":{"text":"Open","route":"task","id":7},
                     "n":"x"}}]}]})"));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        NativePageTable *table = nullptr;
        // Waits for the cell to have a place, not just for the table: an empty rectangle has no
        // centre to click.
        QVERIFY(kWaitFor([&] {
            table = screen->findChild<NativePageTable *>(QStringLiteral("np-table-0"));
            return table && !table->keyRect(QStringLiteral("np_cell_3_t")).isEmpty();
        }));
        QTest::mouseClick(table, Qt::LeftButton, {},
                          table->keyRect(QStringLiteral("np_cell_3_t")).center());
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TaskDetailScreen"));
        // The row and the cell both have a target with the same route, so the id tells which was
        // used. The cell must win: 7 and not 3.
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), qint64(7));
    }

    void targetIds()
    {
        // An id counts whether it comes as a number or as digits; a text that is no number and a
        // null pointer give 0.
        const kjson::Value a(12.0);
        const kjson::Value b("42");
        const kjson::Value c("abc");
        QCOMPARE(kjson::integer(&a), qint64(12));
        QCOMPARE(kjson::integer(&b), qint64(42));
        QCOMPARE(kjson::integer(&c), qint64(0));
        QCOMPARE(kjson::integer(nullptr), qint64(0));
    }

    void postsSendTheirBody()
    {
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T"})"));
        m_env->server->on("POST", kView, KScript::json(200, R"({"ok":true})"));
        m_env->server->on("POST", kAction,
                          KScript::json(200, R"({"message":"Ok","reload":false})"));
        NativePageScreen *screen = openPage(R"({"page":"screen/page"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        m_env->server->clearRequests();
        // The action runs detached while the test goes on to watch the server. Its answer says
        // nothing about reloading, so two requests follow: the POST and the GET that loads the
        // page again.
        kDetach(screen->act(obj(R"({"key":"approve","params":{"page":"x","id":5}})")), "test");
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kView).size() == 2; }));
        // Here the params are laid over page and action, so the page x from the params replaces
        // the screen's own.
        QCOMPARE(kBodyOf(m_env->server->requestsTo(kView)[0]),
                 QByteArray(R"({"page":"x","action":"approve","id":5})"));
        // Waits for the first action to end, so that the second starts from an idle screen.
        QVERIFY(kWaitFor([&] { return !screen->state().busy(); }));

        m_env->server->clearRequests();
        kDetach(
            screen->act(obj(R"({"key":"archive","transport":"native_action","params":{"id":5}})")),
            "test");
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Ok"; }));
        // The other transport builds its body the other way round: params first, then the screen's
        // page and the action.
        QCOMPARE(kBodyOf(m_env->server->requestsTo(kAction)[0]),
                 QByteArray(R"({"id":5,"page":"screen/page","action":"archive"})"));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        kDrainEvents();
        // The answer said "reload":false, so the page must not be asked for again.
        QVERIFY(m_env->server->requestsTo(kView).isEmpty());
        QVERIFY(!screen->state().busy());
    }

    void confirmDismissedSendsNothing()
    {
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T"})"));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        m_env->server->clearRequests();
        kDetach(screen->act(obj(R"({"key":"approve","label":"Approve now","confirm":"Sure?"})")),
                "test");
        kDrainEvents();
        auto *ok = m_env->window->findChild<QPushButton *>(QStringLiteral("np-confirm-ok"));
        QVERIFY(ok);
        // The confirm button repeats the action's label, so the user sees what is about to happen
        // and not a bare OK.
        QCOMPARE(ok->text(), QStringLiteral("Approve now"));
        // Closing the question counts as a no: nothing is sent, and the screen must not stay busy
        // waiting for an answer.
        m_env->overlays()->dismissTop();
        kDrainEvents();
        QVERIFY(m_env->server->requests().isEmpty());
        QVERIFY(!screen->state().busy());
    }

    void failuresShowRedWords()
    {
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T"})"));
        m_env->server->on("POST", kView, KScript::json(422, R"({"message":"Sem saldo"})"));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        kDetach(screen->act(obj(R"({"key":"overdraw"})")), "test");
        // The server's own words are shown as they are, in red. The failures further down have no
        // such words and use the app's texts.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Sem saldo"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(kWaitFor([&] { return !screen->state().busy(); }));

        // A download on another host fails before any request.
        m_env->server->clearRequests();
        kDetach(screen->act(obj("{\"kind\":\"download\",\"url\":\"https://evil.example/x.pdf\"}")),
                "test");
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Something went wrong."; }));
        // This address gives a port of its own, and it too must send nothing to the server.
        kDetach(screen->act(
                    obj("{\"kind\":\"download\",\"url\":\"https://acme.brisel.test:8443/x.pdf\"}")),
                "test");
        kDrainEvents();
        QVERIFY(m_env->server->requests().isEmpty());

        // Offline.
        m_env->server->stop();
        KSnackBar::hide(m_env->window.get());
        kDetach(screen->act(obj(R"({"key":"approve"})")), "test");
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"No connection."; }));
    }

    void pdfDownloadOpensThePreview()
    {
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T"})"));
        // The body is a real PDF from pdfBytes, since the preview has to open it.
        m_env->server->on("GET", QStringLiteral("/files/report.pdf"),
                          KScript::raw(200, "application/pdf", pdfBytes()));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        kDetach(screen->act(obj(R"({"kind":"download","url":"/files/report.pdf",
            "filename":"Report.PDF","params":{"id":3}})")),
                "test");
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor([&] {
            preview = m_env->window->findChild<KPdfPreviewPage *>();
            return preview != nullptr;
        }));
        // The name comes from the action and keeps its capitals; the address would have given
        // report.pdf.
        QCOMPARE(preview->fileName(), QStringLiteral("Report.PDF"));
        // A download is a GET, so its params travel in the query and not in a body.
        QVERIFY(
            KScreenTestEnv::ownQuery(*m_env->server->lastTo(QStringLiteral("/files/report.pdf")))
                .contains("id=3"));
        QVERIFY(!screen->state().busy());
    }

    void csvBytes()
    {
        const QList<kjson::Object> columns{obj(R"({"key":"n","label":"Name"})"),
                                           obj(R"({"key":"t","label":"Total"})")};
        const QList<kjson::Object> rows{obj("{\"cells\":{\"n\":\"=SUM(A1)\",\"t\":\"-1,234.5\"}}")};
        // The file starts with a byte order mark and its lines end in CR LF. "=SUM(A1)" gets an
        // apostrophe so that a spreadsheet shows it as text, while -1,234.5 is a number: it stays
        // as it is and is quoted only for its comma.
        QCOMPARE(npt::csv(area::pages::NativePageColumn::listOf(columns), rows),
                 QByteArray("\xEF\xBB\xBF") + "Name,Total\r\n'=SUM(A1),\"-1,234.5\"\r\n");
        QCOMPARE(npt::csvField(QStringLiteral(" -5")), QStringLiteral(" -5"));
        // A leading sign is fine only for what reads as a number. A blank after it, or a phone
        // number such as +81 90 1234, makes it text, and the apostrophe is added.
        QCOMPARE(npt::csvField(QStringLiteral("-5 ")), QStringLiteral("'-5 "));
        QCOMPARE(npt::csvField(QStringLiteral("+81 90 1234")), QStringLiteral("'+81 90 1234"));
        QCOMPARE(npt::csvField(QStringLiteral("@x")), QStringLiteral("'@x"));
        QCOMPARE(npt::csvField(QStringLiteral("a\nb")), QStringLiteral("\"a\nb\""));
        QCOMPARE(npt::csvField(QString::fromUtf8("¥1,200")), QString::fromUtf8("\"¥1,200\""));
        // A quote inside a field is doubled and the whole field quoted, which is how CSV tells it
        // from the closing one.
        QCOMPARE(npt::csvField(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"\"hi\"\"\""));
        // Each character that cannot be in a file name becomes a blank, so the colon and the blank
        // after it leave two. When only blanks remain, the name falls back to BRISEL.csv.
        QCOMPARE(npt::csvFileName(QStringLiteral("Sales: 2024/05")),
                 QStringLiteral("Sales  2024 05.csv"));
        QCOMPARE(npt::csvFileName(QStringLiteral("/:*")), QStringLiteral("BRISEL.csv"));
    }

    void closingWhileLoadingIsSafe()
    {
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T"})").withDelay(200));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        // The screen is deleted only after the server has the request, so that an answer is really
        // on its way.
        QVERIFY(kWaitFor([&] { return m_env->server->requests().size() == 1; }));
        delete screen;
        QVERIFY(kSettle()); // the late answer reaches a screen that is gone
    }
    void aServerNameNeverPicksTheFolder_data()
    {
        QTest::addColumn<QString>("served");
        QTest::addColumn<QString>("suggested");
        // The first rows keep only what follows the last separator, and a backslash counts as one
        // on any platform. Leading dots go too, so "..bashrc" becomes bashrc and is not a hidden
        // file.
        QTest::newRow("up and over") << "../x/evil.desktop"
                                     << "evil.desktop";
        QTest::newRow("absolute") << "/etc/evil"
                                  << "evil";
        QTest::newRow("autostart") << "../.config/autostart/evil.desktop"
                                   << "evil.desktop";
        QTest::newRow("backslashes") << "..\\..\\evil.bat"
                                     << "evil.bat";
        QTest::newRow("hidden") << "..bashrc"
                                << "bashrc";
        // The line feed and the mark that reverses the reading direction are removed, so the name
        // the user reads is the name that is written.
        QTest::newRow("a line and a direction mark")
            << QString::fromUtf8("a\nb\xe2\x80\xaetxt.sh") << "abtxt.sh";
        QTest::newRow("plain") << QString::fromUtf8("Relat\xc3\xb3rio 2026.xlsx")
                               << QString::fromUtf8("Relat\xc3\xb3rio 2026.xlsx");
    }
    void aServerNameNeverPicksTheFolder()
    {
        QFETCH(QString, served);
        QFETCH(QString, suggested);
        // The dialog opens in the chosen folder with a plain name: Enter writes there only.
        QTemporaryDir chosen;
        QString asked;
        // Stands in for the save dialog: it notes the suggested name and accepts it in the
        // temporary folder, as pressing Enter would.
        kSetSaveTargetChooser(
            [&](QWidget *, QString, QString suggestedName) -> QCoro::Task<QString> {
                asked = suggestedName;
                co_return chosen.filePath(suggestedName);
            });
        m_env->server->on("GET", kView, KScript::json(200, R"({"title":"T"})"));
        // A zip takes the way through the save dialog; a PDF would open in the preview.
        m_env->server->on("GET", QStringLiteral("/files/f"),
                          KScript::raw(200, "application/zip", "PK\x03\x04 bytes"));
        NativePageScreen *screen = openPage(R"({"page":"x"})");
        QVERIFY(kWaitFor([&] { return screen->state().model().has_value(); }));
        kjson::Object action = obj(R"({"kind":"download","url":"/files/f"})");
        // Set as a value and not written into the literal above, so backslashes and line feeds
        // need no JSON escapes.
        action["filename"] = kjson::jstr(served);
        kDetach(screen->act(action), "test");
        const bool saved = kWaitFor([&] { return !asked.isEmpty(); });
        // The chooser answers before the file is written, so the folder is read only after things
        // have settled.
        QVERIFY(kSettle());
        // The chooser refers to local variables of this test, so it is taken out before the next
        // check, which returns from the function when it fails.
        kSetSaveTargetChooser({});
        QVERIFY2(saved, qPrintable(m_env->snack()));
        QCOMPARE(asked, suggested);
        QStringList written;
        // Also looks at hidden files and subfolders, so a file that landed in the wrong place
        // inside the folder would show up in the list.
        for (QDirIterator it(chosen.path(), QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            written.append(QDir(chosen.path()).relativeFilePath(it.next()));
        QCOMPARE(written, QStringList{suggested});
        // File names are commonly limited to 255 bytes. The cut is taken from the stem: 247
        // letters and the 8 characters of ".desktop" fill it exactly. A name made only of dots and
        // separators leaves nothing, so "download" is used.
        QCOMPARE(kPlainFileName(QString(300, u'x') + ".desktop").toUtf8().size(), 255);
        QVERIFY(kPlainFileName(QString(300, u'x') + ".desktop").endsWith(".desktop"));
        QCOMPARE(kPlainFileName(QStringLiteral("../..")), QStringLiteral("download"));
    }
};

// The screens are widgets, so main() has to create an application object with a GUI before the
// first test runs.
QTEST_MAIN(TestNativePageScreen)
#include "tst_native_page_screen.moc"
