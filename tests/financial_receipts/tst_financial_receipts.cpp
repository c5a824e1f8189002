/*
 * Runs the expense receipts screen and its widgets against a scripted local HTTP server and checks
 * what they send, show and save. Nearly all tests take the same path: a GET handler is installed,
 * open() pushes the screen and waits for its load, press() and answer() work the buttons by object
 * name, and the checks read widgets back by name or look at the requests the server recorded. The
 * environment, the offered file names and the save target are shared by the helpers and made anew
 * for each test. Handlers must be in place before open(), since the first load starts there.
 */
#include "screen_test_env.h"

#include "core/json_read.h"
#include "screens/financial_receipts/financial_receipts_screen.h"
#include "screens/financial_receipts/receipt_widgets.h"
#include "ui/kit/chips.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/snack_bar.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Loads, exports, attachments and deletes all go to this one path. What tells them apart is the
// method and the "op" and "format" values, so handlers look into the query.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/financial_receipts_page.php");
const QByteArray kPdf = "%PDF-1.4\n% receipts\n";
// The length is given by hand: P, K, 03 and 04 make four bytes and "workbook" eight, 12 in all. It
// has to follow a change of the text.
const QByteArray kXlsx = QByteArray("PK\x03\x04workbook", 12);

/// The fixture page with `change` applied.
QByteArray pageWith(const std::function<void(kjson::Object &)> &change = {})
{
    // A copy of its own, so what a test erases or replaces stays within the answer being built.
    kjson::Object page = kFixtureJson(QStringLiteral("financial_receipts/page.json")).as_object();
    if (change)
        change(page);
    return kjson::serialize(page);
}

// The result is taken without a check, so the text has to be well-formed JSON; a typo in a literal
// ends the test here and not in a comparison.
kjson::Value json(const char *text)
{
    return kjson::parse(QByteArray(text)).value();
}

// Encodes a real image, so the bytes carry a correct signature, header and checksums that a
// decoder accepts.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// CRC-32 as PNG chunks use it, one bit at a time. It starts from all ones and is inverted at the
// end; leaving out either step gives a sum that a PNG decoder rejects.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast keeps a byte above 0x7F from being sign-extended, which would flip the upper 24
        // bits as well.
        crc ^= quint8(c);
        // 0u minus the low bit is a mask: a set bit gives 0xFFFFFFFF and lets the polynomial
        // through, a clear bit gives 0 and leaves just the shift.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A small PNG whose header claims `side` × `side` pixels.
QByteArray claimingPng(quint32 side)
{
    // Starts from a valid file, so that the claimed size is the one thing that does not fit the
    // pixel data.
    QByteArray bytes = png(QSize(4, 4));
    // Signature (8), length (4), "IHDR" (4), width and height, then the header's CRC.
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian, highest byte first. For 60000, which is 0x0000EA60, the
        // shifts 24, 16, 8 and 0 write 00 00 EA 60.
        bytes[16 + i] = char((side >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = char((side >> (24 - 8 * i)) & 0xFF);
    }
    // The sum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from offset
    // 12, so it is stored at 29. With the old sum a decoder could reject the file as damaged
    // before it looked at the size.
    const quint32 crc = crc32(bytes.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

// Wraps the file the way the attachment answer carries it. Base64 has no quotes or backslashes, so
// it can go into the JSON string unescaped.
QByteArray attachment(const QByteArray &file)
{
    return QByteArray("{\"content\":\"") + file.toBase64() + "\"}";
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// _data function, so no test sees requests or widgets of another.
class TstFinancialReceipts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // File names the screen proposed to the save chooser, in order. Its size also tells whether
    // the chooser was asked at all.
    QStringList m_offered;
    // The path the replaced chooser hands back. A test sets it before it presses an export button.
    QString m_target;

    // Keeps the order in which the server lists its requests; the tests rely on first() and last()
    // of the result.
    QList<KLocalHttpRequest> requests(const char *method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // The queries of all GETs without the parameters that go along with each request, such as
    // ui_lang and tenant. Tests that want to see those read rawQuery.
    QStringList gets() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : requests("GET"))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Page loads alone: exports and attachments begin with "op=", a page query with "month=". This
    // lets a test count reloads whatever else was fetched.
    QStringList pageGets() const
    {
        QStringList out;
        for (const QString &query : gets())
            if (!query.startsWith(QLatin1String("op=")))
                out << query;
        return out;
    }
    // Searches the whole window and gives null when nothing of that type and name exists, which
    // the tests use to prove that something is not shown.
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    QString text(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Pushes a screen and returns once its first load has ended. The navigator has it from then on
    // and popping destroys it, so a test that pops must hold it in a QPointer.
    FinancialReceiptsScreen *open(const QByteArray &args = "{\"month\":\"2025-04\"}")
    {
        auto *screen = new FinancialReceiptsScreen(json(args.constData()).as_object());
        m_env->navigator->push(screen);
        // Either outcome ends the wait, so tests of failing loads can use this too. The results of
        // both waits are dropped; a timeout shows up in the checks of the calling test.
        [[maybe_unused]] const bool shown =
            kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // The same answer goes to each GET, whatever its query. Tests that tell exports or attachments
    // from page loads install a handler of their own.
    void serve(const QByteArray &page)
    {
        m_env->server->on("GET", kPath, KScript::json(200, page));
    }
    // Reads the order from the object tree and not from positions on the screen. The prefix is cut
    // off, so "rc-group-tile-card:VISA" becomes "card:VISA".
    QStringList tileOrder() const
    {
        QStringList out;
        for (auto *tile : m_env->window->findChildren<ReceiptGroupTile *>())
            out << tile->objectName().mid(QStringLiteral("rc-group-tile-").size());
        return out;
    }
    // Clicking a disabled button does nothing and reports nothing, so that case is turned into
    // false. Tests use this both to require a click and to prove that a button is missing or
    // locked.
    bool press(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
    // Answers a question that may take a moment to appear: `key` is the object name of the button
    // to click. False means that it did not show up in time or that things did not settle
    // afterwards.
    bool answer(const char *key)
    {
        QPushButton *button = nullptr;
        // The lambda sets `button` through its reference on each try, so after the wait it is the
        // button that was found visible.
        if (!kWaitFor([&] {
                button = find<QPushButton>(QString::fromLatin1(key));
                return button && button->isVisible();
            }))
            return false;
        button->click();
        return kSettle();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_offered.clear();
        m_target.clear();
        // Stands in for the file dialog, which would block the run: it notes the proposed name and
        // answers with m_target.
        kSetSaveTargetChooser([this](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            m_offered.append(name);
            const QString target = m_target; // co_return would move from the member
            co_return target;
        });
    }
    void cleanup()
    {
        // The chooser outlives a single test and its lambda holds `this`, so it is taken out again
        // before the environment goes.
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    void loadAsksForTheMonthsPeriod_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("query");
        QTest::newRow("month") << QByteArray("{\"month\":\"2025-04\"}")
                               << QStringLiteral("month=2025-04&from=2025-04-01&to=2025-04-30");
        // Month 13 does not exist, so the month comes from "from": 2024-02-10 gives 2024-02. The
        // period is the whole month, not the rest of it from the 10th, and ends on the 29th
        // because 2024 is a leap year.
        QTest::newRow("month 13 and from")
            << QByteArray("{\"month\":\"2024-13\",\"from\":\"2024-02-10\"}")
            << QStringLiteral("month=2024-02&from=2024-02-01&to=2024-02-29");
    }
    void loadAsksForTheMonthsPeriod()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, query);
        // Without a month in the answer the screen has to keep the one it asked for, so the check
        // is about the arguments alone.
        serve(pageWith([](kjson::Object &page) { page.erase("month"); }));
        FinancialReceiptsScreen *screen = open(args);
        // Comparing the whole list also proves that opening the screen sends a single request.
        QCOMPARE(gets(), QStringList{query});
        const QByteArray raw = requests("GET").first().rawQuery;
        QVERIFY(raw.contains("ui_lang=en"));
        QVERIFY(raw.contains("tenant=acme"));
        QCOMPARE(screen->department(), QStringLiteral("all"));
        QCOMPARE(text(QStringLiteral("rc-title")), QStringLiteral("Recibos de despesas"));
    }

    // A month in the answer wins over the one asked for, as long as it is well-formed. The screen
    // takes it over without loading again.
    void answeredMonthMovesTheBar()
    {
        QByteArray answered = "2025-05";
        // `answered` is captured by reference, so assigning it later changes what the next load
        // gets.
        m_env->server->on("GET", kPath, [&answered](const KLocalHttpRequest &) {
            return KScript::json(200, pageWith([&answered](kjson::Object &page) {
                                     page["month"] = kjson::jstr(QString::fromLatin1(answered));
                                 }));
        });
        // The pop below destroys the screen; the QPointer turns null then and lets the test wait
        // for it.
        QPointer<FinancialReceiptsScreen> screen = open();
        QCOMPARE(screen->month(), QStringLiteral("2025-05"));
        QCOMPARE(find<QPushButton>(QStringLiteral("rc-month-label"))->text(),
                 QStringLiteral("2025-05"));
        QCOMPARE(gets().size(), 1);
        m_env->navigator->pop();
        // The old screen must be gone before the next one opens, or the searches by name could
        // find its widgets.
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));

        // One digit for the month is not accepted, so the screen stays at the 2025-04 it asked
        // for.
        answered = "2025-5";
        screen = open();
        QCOMPARE(screen->month(), QStringLiteral("2025-04"));
        QCOMPARE(gets().size(), 2);
    }

    void monthButtonsWaitForTheLoad()
    {
        // Counts the loads, so that the handler can hold back the second one alone. The month is
        // erased from the answers, or the fixture's month could move the bar.
        int answered = 0;
        m_env->server->on("GET", kPath, [&answered](const KLocalHttpRequest &) {
            // The second load is held a while, so that buttons are pressed during it.
            KScript script =
                KScript::json(200, pageWith([](kjson::Object &page) { page.erase("month"); }));
            return ++answered == 2 ? script.withDelay(300) : script;
        });
        FinancialReceiptsScreen *screen = open();
        QVERIFY(press(QStringLiteral("rc-group-tile-cash")));
        QVERIFY(screen->openGroups().contains(QStringLiteral("cash")));
        QVERIFY(press(QStringLiteral("rc-month-next")));
        // Waits for the request to arrive but not for its answer. The checks up to the next settle
        // run within that gap.
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QVERIFY(screen->isBusy());
        QVERIFY(screen->openGroups().isEmpty()); // a month change closes every group
        // A call during a load is dropped and not queued: the list of requests below has no
        // 2025-01.
        screen->goMonth(QStringLiteral("2025-01"));
        QVERIFY(!press(QStringLiteral("rc-month-prev"))); // disabled while busy
        QVERIFY(kSettle());
        QCOMPARE(gets(),
                 (QStringList{QStringLiteral("month=2025-04&from=2025-04-01&to=2025-04-30"),
                              QStringLiteral("month=2025-05&from=2025-05-01&to=2025-05-31")}));
        QCOMPARE(screen->month(), QStringLiteral("2025-05"));
        screen->goMonth(screen->month()); // the month already shown
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 2);
        QVERIFY(press(QStringLiteral("rc-month-prev")));
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 3);
        QCOMPARE(screen->month(), QStringLiteral("2025-04"));
    }

    // Cash comes first, then the cards by name, then receipts without a known payment type. The
    // tiles carry colours by kind of payment, so two of them in the same tone would be two cards.
    void groupsInPaymentOrderWithTheirTones()
    {
        serve(pageWith());
        FinancialReceiptsScreen *screen = open();
        QCOMPARE(tileOrder(), (QStringList{"cash", "card:AMEX", "card:Card", "card:VISA", "none"}));
        QCOMPARE(find<ReceiptGroupTile>(QStringLiteral("rc-group-tile-cash"))->accessibleName(),
                 QStringLiteral("現金"));
        QCOMPARE(find<ReceiptGroupTile>(QStringLiteral("rc-group-tile-none"))->accessibleName(),
                 QStringLiteral("—"));
        // The groups come in the same order as the tiles: 0 is cash, 1 the first card and 4 the
        // one without a payment type.
        const QList<receipts::LedgerGroup> groups = screen->groups(screen->page()->rows);
        QCOMPARE(ReceiptGroupTile::toneOf(groups.at(0)), QColor(0x16, 0x80, 0x4A));
        QCOMPARE(ReceiptGroupTile::toneOf(groups.at(1)), QColor(0x1D, 0x4E, 0xD8));
        QCOMPARE(ReceiptGroupTile::toneOf(groups.at(4)), QColor(0x64, 0x74, 0x8B));
        QCOMPARE(text(QStringLiteral("rc-group-total-card:VISA")), QStringLiteral("3,850"));
        // Only an open group shows its rows, with the running balance of amounts.
        QVERIFY(!find<QWidget>(QStringLiteral("rc-cards-card:VISA")));
        // Rows are built when their group opens, so rc-row and rc-file widgets can be looked for
        // just after this click.
        QVERIFY(press(QStringLiteral("rc-group-tile-card:VISA")));
        auto *body = find<QWidget>(QStringLiteral("rc-cards-card:VISA"));
        QVERIFY(body);
        QVERIFY(find<QWidget>(QStringLiteral("rc-row-7")));
        QStringList shown;
        for (QLabel *label : find<QWidget>(QStringLiteral("rc-row-7"))->findChildren<QLabel *>())
            shown << label->text();
        // The balance adds up within the group: the 1,650 of this receipt on top of the 2,200
        // before it gives 3,850, which is also the group's total.
        QVERIFY2(shown.contains(QStringLiteral("Saldo: 3,850")), qPrintable(shown.join('|')));
        QVERIFY(shown.contains(QStringLiteral("Taxa: 10%")));
        QVERIFY(find<QToolButton>(QStringLiteral("rc-file-7")));
        QVERIFY(!find<QToolButton>(QStringLiteral("rc-file-1")));
        QCOMPARE(find<ReceiptGroupTile>(QStringLiteral("rc-group-tile-card:VISA"))->isChecked(),
                 true);
        QCOMPARE(text(QStringLiteral("rc-count")), QStringLiteral("6 recibos"));
        auto *totals = find<ReceiptTotals>(QStringLiteral("rc-totals"));
        // Amount less tax gives the net sum, 17,550 − 1,595 = 15,955, and the check text confirms
        // that the figures agree.
        QCOMPARE(totals->proofText(), QStringLiteral("17,550 − 1,595 = 15,955"));
        QCOMPARE(totals->checkText(), QStringLiteral("✓ confere"));
    }

    // The filter works on rows already loaded: tiles, count and totals follow the department,
    // while the key figures stay those of the whole page and no request is sent.
    void departmentChipFiltersTheLedgerOnly()
    {
        serve(pageWith());
        FinancialReceiptsScreen *screen = open();
        QVERIFY(press(QStringLiteral("rc-group-tile-cash")));
        const QString kpiTotal = text(QStringLiteral("rc-kpi-total-value"));
        const QString kpiCard = text(QStringLiteral("rc-kpi-card-value"));
        QCOMPARE(kpiTotal, QStringLiteral("¥17,550"));
        QCOMPARE(kpiCard, QStringLiteral("¥13,750"));
        // The cast is not checked at run time, so the name has to belong to a KChipButton. The
        // number in the label counts the department's receipts.
        QCOMPARE(
            kStatOf(static_cast<KChipButton *>(find<QWidget>(QStringLiteral("rc-dept-logistics"))))
                .label,
            QStringLiteral("Logística (3)"));
        QVERIFY(press(QStringLiteral("rc-dept-logistics")));
        QVERIFY(kSettle());
        // Still the request of the first load: choosing a department does not ask the server.
        QCOMPARE(gets().size(), 1);
        QCOMPARE(screen->department(), QStringLiteral("logistics"));
        QVERIFY(screen->openGroups().contains(QStringLiteral("cash")));
        QCOMPARE(tileOrder(), (QStringList{"cash", "card:VISA", "none"}));
        QCOMPARE(text(QStringLiteral("rc-count")), QStringLiteral("3 recibos"));
        QCOMPARE(text(QStringLiteral("rc-totals-amount")), QStringLiteral("Valor: 5,450"));
        QCOMPARE(text(QStringLiteral("rc-kpi-total-value")), kpiTotal);
        QCOMPARE(text(QStringLiteral("rc-kpi-card-value")), kpiCard);
        QVERIFY(
            kStatOf(static_cast<KChipButton *>(find<QWidget>(QStringLiteral("rc-dept-logistics"))))
                .selected);
        // Reloads keep the department and the open groups.
        screen->reload();
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 2);
        QVERIFY(screen->openGroups().contains(QStringLiteral("cash")));
        QCOMPARE(screen->department(), QStringLiteral("logistics"));
        // A department without rows leaves the empty text.
        QVERIFY(press(QStringLiteral("rc-dept-factory")));
        QVERIFY(press(QStringLiteral("rc-dept-sales")));
        QCOMPARE(tileOrder(), (QStringList{"card:AMEX", "card:VISA"}));
    }

    // The figure for unclassified receipts depends on their sum, the group tile on there being
    // rows. The two must not be tied to one condition.
    void unclassifiedFigureOnlyWhenNotZero()
    {
        bool balanced = false;
        m_env->server->on("GET", kPath, [&balanced](const KLocalHttpRequest &) {
            return KScript::json(200, pageWith([balanced](kjson::Object &page) {
                                     // "bank" and "x" are neither cash nor card, so both rows are
                                     // unclassified, and 100 − 100 = 0 removes the figure. The two
                                     // rows still need their tile.
                                     if (balanced)
                                         page["rows"] =
                                             json("[{\"payment_type\":\"bank\",\"amount\":100},"
                                                  "{\"payment_type\":\"x\",\"amount\":-100},"
                                                  "{\"payment_type\":\"cash\",\"amount\":50}]");
                                 }));
        });
        QPointer<FinancialReceiptsScreen> screen = open();
        QCOMPARE(text(QStringLiteral("rc-kpi-none-value")), QStringLiteral("¥500"));
        QCOMPARE(text(QStringLiteral("rc-kpi-count-value")), QStringLiteral("6"));
        balanced = true;
        screen->reload();
        QVERIFY(kSettle());
        // The old figure may live on for a moment after the reload, so its absence is waited for.
        QVERIFY(kWaitFor([&] { return !find<QWidget>(QStringLiteral("rc-kpi-none")); }));
        QVERIFY(find<QWidget>(QStringLiteral("rc-group-tile-none")));
        QVERIFY(find<QWidget>(QStringLiteral("rc-kpi-cash")));
    }

    // A department with the key "all" is no department of its own: its name goes on the first
    // chip, ahead of the l_tab_all text, even when it comes later in the object.
    void departmentsNamedAllRenameTheFirstChip()
    {
        serve(pageWith([](kjson::Object &page) {
            page["departments"] = json("{\"logistics\":\"Logística\",\"all\":\"Tudo\"}");
            page["month_labels"] = json("{\"l_tab_all\":\"Todos\",\"l_count\":\"%d un. (%d)\"}");
        }));
        open(QByteArray("{\"month\":\"2025-04\",\"dept\":\"logistics\"}"));
        auto *host = find<QWidget>(QStringLiteral("rc-depts"));
        QStringList chips;
        // The selected chip gets a "*", so one comparison covers order, texts and selection. Here
        // the selection comes from the "dept" argument.
        for (auto *chip : kStatChipsIn(host))
            chips << kStatOf(chip).label + (kStatOf(chip).selected ? "*" : "");
        QCOMPARE(chips, (QStringList{"Tudo (6)", "Logística (3)*"}));
        QCOMPARE(tileOrder(), (QStringList{"cash", "card:VISA", "none"}));
        // Every "%d" of the count text takes the count.
        QVERIFY(find<ReceiptGroupTile>(QStringLiteral("rc-group-tile-cash")));
        QStringList counts;
        for (QLabel *label :
             find<ReceiptGroupTile>(QStringLiteral("rc-group-tile-cash"))->findChildren<QLabel *>())
            counts << label->text();
        // The cash group has one receipt, so "%d un. (%d)" becomes "1 un. (1)". Replacing the
        // first "%d" alone would leave the second in view.
        QVERIFY2(counts.contains(QStringLiteral("1 un. (1)")), qPrintable(counts.join('|')));
    }

    void windowTexts_data()
    {
        QTest::addColumn<QByteArray>("window");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QByteArray>("labels");
        QTest::addColumn<QString>("shown");
        // The closing texts are given here and not taken from the fixture, so a row can also run
        // without them. The dates lose their year and leading zeros: 2025-03-16 is shown as 3/16.
        const QByteArray day = "{\"card_close_day\":\"Fecha dia %d\",\"card_close_eom\":\"fim\","
                               "\"card_close_unset\":\"sem dia\"}";
        const QByteArray range = "\"start\":\"2025-03-16\",\"end\":\"2025-04-15\"";
        // In first place a window closing on the 31st gets no note at all. The day comes as a
        // string here and as a number in other rows; both must read the same.
        QTest::newRow("first closing 31") << "{" + range + ",\"close_day\":\"31\"}" << true << day
                                          << QStringLiteral("3/16〜4/15");
        QTest::newRow("closing 15") << "{" + range + ",\"close_day\":15}" << true << day
                                    << QStringLiteral("3/16〜4/15 · Fecha dia 15");
        // "unset" is stronger than the day: 31 in first place would have no note, yet the text for
        // a missing day is shown.
        QTest::newRow("unset") << "{" + range + ",\"close_day\":31,\"unset\":true}" << true << day
                               << QStringLiteral("3/16〜4/15 · sem dia");
        // A day that is not a number counts as 0 and still goes through the day text, instead of
        // hiding the note.
        QTest::newRow("unreadable day") << "{" + range + ",\"close_day\":\"abc\"}" << false << day
                                        << QStringLiteral("3/16〜4/15 · Fecha dia 0");
        // The same 31 that stays silent in first place is named as the end of the month in any
        // other.
        QTest::newRow("31 in second place") << "{" + range + ",\"close_day\":31}" << false << day
                                            << QStringLiteral("3/16〜4/15 · fim");
        // 28 counts as the end of the month too, but unlike 31 it is named even in first place.
        QTest::newRow("28 closes at the end") << "{" + range + ",\"close_day\":\"28\"}" << true
                                              << day << QStringLiteral("3/16〜4/15 · fim");
        // Without a text for the day the bare number remains, so a missing translation does not
        // lose the information.
        QTest::newRow("no day text") << "{" + range + ",\"close_day\":\"5\"}" << true
                                     << QByteArray("{}") << QStringLiteral("3/16〜4/15 · 5");
    }
    void windowTexts()
    {
        QFETCH(QByteArray, window);
        QFETCH(bool, first);
        QFETCH(QByteArray, labels);
        QFETCH(QString, shown);
        // textMap() takes a pointer, so the parsed value needs a name and has to live through the
        // call.
        const kjson::Value texts = json(labels.constData());
        QCOMPARE(FinancialReceiptsScreen::windowText(
                     receipts::CardWindow::fromJson(json(window.constData()).as_object()), first,
                     kjson::textMap(&texts)),
                 shown);
    }
    // The number in the object name is the window's place in the list, and that place decides the
    // note: the first one shows its dates alone, the second adds its closing day.
    void windowChips()
    {
        serve(pageWith());
        open();
        QCOMPARE(find<QWidget>(QStringLiteral("rc-window-0"))->accessibleName(),
                 QStringLiteral("VISA  3/16〜4/15"));
        QCOMPARE(find<QWidget>(QStringLiteral("rc-window-1"))->accessibleName(),
                 QStringLiteral("AMEX  3/16〜4/15 · Fecha dia 15"));
    }

    // What counts is the bytes received and not the content type: a file of the wrong kind is
    // reported and gets neither as far as the save chooser nor to the preview.
    void exportsCheckWhatCame()
    {
        // Both answers are captured by reference, so the test swaps the bytes between presses
        // while the handler stays.
        QByteArray pdfAnswer = kPdf;
        QByteArray xlsxAnswer = kXlsx;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            const QString query = QString::fromUtf8(request.rawQuery);
            if (query.contains(QLatin1String("format=pdf")))
                return KScript::raw(200, "application/pdf", pdfAnswer);
            if (query.contains(QLatin1String("format=xlsx")))
                return KScript::raw(200, "application/octet-stream", xlsxAnswer);
            return KScript::json(200, pageWith());
        });
        open();
        m_target = QDir(QDir::tempPath()).filePath(QStringLiteral("receipts.xlsx"));
        QVERIFY(press(QStringLiteral("rc-xlsx")));
        QVERIFY(kSettle());
        QCOMPARE(
            gets().last(),
            QStringLiteral("op=export&format=xlsx&month=2025-04&from=2025-04-01&to=2025-04-30"));
        // The proposed name carries the month shown, so exports of different months do not get the
        // same name.
        QCOMPARE(m_offered, QStringList{QStringLiteral("receipts_2025-04.xlsx")});
        QFile saved(m_target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), kXlsx);
        QCOMPARE(m_env->snack(), QString()); // the save dialog's outcome says nothing

        // A file that cannot be written says so in red.
        m_target = QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-folder/receipts.xlsx"));
        QVERIFY(press(QStringLiteral("rc-xlsx")));
        QVERIFY(kSettle());
        QCOMPARE(m_offered.size(), 2);
        QVERIFY(!QFile::exists(m_target));
        QCOMPARE(m_env->snack(), QStringLiteral("Something went wrong."));
        QCOMPARE(KSnackBar::current(m_env->window.get())->tone(), KSnackTone::Failure);
        // Takes off the name of the failed save. The size is then 1 again, and finding it
        // unchanged below proves that a wrong file is refused before the chooser is asked.
        m_offered.removeLast();

        xlsxAnswer = kPdf;
        QVERIFY(press(QStringLiteral("rc-xlsx")));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(),
                 QStringLiteral("Something went wrong. · KApiError(0 ): export_failed"));
        QCOMPARE(m_offered.size(), 1);

        pdfAnswer = kXlsx;
        QVERIFY(press(QStringLiteral("rc-pdf")));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(),
                 QStringLiteral("Something went wrong. · KApiError(0 ): export_failed"));
        // A null name matches any object, so this says that there is no preview at all.
        QVERIFY(!find<KPdfPreviewPage>(QString()));

        pdfAnswer = kPdf;
        QVERIFY(press(QStringLiteral("rc-pdf")));
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(
            kWaitFor([&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()); }));
        QCOMPARE(preview->fileName(), QStringLiteral("receipts.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("Recibos de despesas"));
        // The preview lies over the screen as an overlay and is not a screen of the navigator, so
        // top() still gives the receipts screen. The cast relies on that.
        auto *screen = static_cast<FinancialReceiptsScreen *>(m_env->top());
        QVERIFY(screen->isBusy()); // until the preview closes
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
    }

    // One button and one receipt throughout, with just the bytes changing: the kind of viewer is
    // decided by the content. PDF opens the preview, a picture the image page, and content that
    // cannot be decoded ends in a message.
    void attachmentsOpenByKind()
    {
        QByteArray content = attachment(kPdf);
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            if (request.rawQuery.contains("op=attachment"))
                return KScript::json(200, content);
            return KScript::json(200, pageWith());
        });
        open();
        // The file button exists only while its group is open, so this click has to come first.
        QVERIFY(press(QStringLiteral("rc-group-tile-card:VISA")));
        QVERIFY(press(QStringLiteral("rc-file-7")));
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(
            kWaitFor([&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()); }));
        QCOMPARE(gets().last(), QStringLiteral("op=attachment&id=7"));
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kSettle());

        content = attachment(png(QSize(40, 30)));
        // The button is locked until the screen has dealt with the closed viewer. A press() that
        // returns false has clicked nothing, so trying again until it succeeds gives exactly one
        // click.
        QVERIFY(kWaitFor([&] { return press(QStringLiteral("rc-file-7")); }));
        QVERIFY(
            kWaitFor([&] { return find<QWidget>(QStringLiteral("rc-image-zoom")) != nullptr; }));
        KOverlayHost::close(find<QWidget>(QStringLiteral("rc-image-page")), std::nullopt);
        QVERIFY(kSettle());

        // "@" is not part of the base64 alphabet, so decoding fails before there is a file to
        // judge. No page may open for it.
        content = "{\"content\":\"@@\"}";
        QVERIFY(kWaitFor([&] { return press(QStringLiteral("rc-file-7")); }));
        QVERIFY(kSettle());
        QVERIFY2(m_env->snack().startsWith(QStringLiteral("Something went wrong. · ")),
                 qPrintable(m_env->snack()));
        QVERIFY(!find<QWidget>(QStringLiteral("rc-image-page")));

        // A tiny file that claims 60000 × 60000 pixels, which at 4 bytes each would take 14.4 GB.
        // The image page opens but shows its error text and no picture to zoom.
        content = attachment(claimingPng(60000));
        QVERIFY(kWaitFor([&] { return press(QStringLiteral("rc-file-7")); }));
        QVERIFY(
            kWaitFor([&] { return find<QWidget>(QStringLiteral("rc-image-page")) != nullptr; }));
        QCOMPARE(text(QStringLiteral("rc-image-error")), QStringLiteral("Something went wrong."));
        QVERIFY(!find<QWidget>(QStringLiteral("rc-image-zoom")));
        KOverlayHost::close(find<QWidget>(QStringLiteral("rc-image-page")), std::nullopt);
        QVERIFY(kSettle());
    }

    // Covers the three ways out of a delete: refused in the question, accepted by the server and
    // rejected by it. Only the accepted one loads the page again.
    void deleteAsksThenPostsAndReloads()
    {
        int status = 200;
        // The page served is the same after the delete, so receipt 7 stays on show and can be
        // deleted once more for the failing case.
        serve(pageWith());
        m_env->server->on("POST", kPath, [&status](const KLocalHttpRequest &) {
            return status == 200 ? KScript::json(200, "{\"ok\":true}")
                                 : KScript::json(status, "{\"message\":\"Bloqueado\"}");
        });
        FinancialReceiptsScreen *screen = open();
        QVERIFY(press(QStringLiteral("rc-group-tile-card:VISA")));
        QVERIFY(press(QStringLiteral("rc-delete-7")));
        QVERIFY(answer("rc-confirm-no"));
        QVERIFY(requests("POST").isEmpty());

        QVERIFY(press(QStringLiteral("rc-delete-7")));
        QVERIFY(answer("rc-confirm-yes"));
        QVERIFY(kSettle());
        // The body names the shown period besides the id. The comparison is of bytes, so the order
        // of the keys matters as well.
        QCOMPARE(kBodyOf(requests("POST").first()),
                 QByteArray("{\"op\":\"delete\",\"id\":7,\"period_from\":\"2025-04-01\","
                            "\"period_to\":\"2025-04-30\"}"));
        // The first load and the one after the delete.
        QCOMPARE(pageGets().size(), 2);
        QCOMPARE(m_env->snack(), QString());

        status = 422;
        QVERIFY(kWaitFor([&] { return press(QStringLiteral("rc-delete-7")); }));
        QVERIFY(answer("rc-confirm-yes"));
        QVERIFY(kSettle());
        QCOMPARE(requests("POST").size(), 2);
        QVERIFY2(m_env->snack().startsWith(QStringLiteral("Não foi possível salvar · ")),
                 qPrintable(m_env->snack()));
        QVERIFY(m_env->snack().contains(QStringLiteral("Bloqueado")));
        // Still two: a rejected delete leaves the page as it was, and the screen is free for
        // another try.
        QCOMPARE(pageGets().size(), 2);
        QVERIFY(!screen->isBusy());
        QVERIFY(find<QWidget>(QStringLiteral("rc-row-7")));
    }

    // A right counts when it is the JSON value true. A missing or differently written right hides
    // the button rather than locking it.
    void rightsDecideTheButtons()
    {
        serve(pageWith([](kjson::Object &page) {
            // 1 and "true" look like consent but are not the value true, so neither gives a right.
            page["can"] = json("{\"create\":1,\"edit\":\"true\",\"delete\":false}");
        }));
        open();
        QVERIFY(find<QPushButton>(QStringLiteral("rc-back")));
        QVERIFY(!find<QPushButton>(QStringLiteral("rc-ocr")));
        QVERIFY(!find<QPushButton>(QStringLiteral("rc-add")));
        QVERIFY(press(QStringLiteral("rc-group-tile-card:VISA")));
        // Looking at the file needs none of these rights, so its button stays while edit and
        // delete are gone.
        QVERIFY(find<QToolButton>(QStringLiteral("rc-file-7")));
        QVERIFY(!find<QToolButton>(QStringLiteral("rc-edit-7")));
        QVERIFY(!find<QToolButton>(QStringLiteral("rc-delete-7")));
    }

    // The editor's result decides about the reload: true loads the page again, false does not.
    void editorOpensAndReloadsOnTrue()
    {
        // From here on the environment notes in `made` which screen was asked for and with which
        // values, and shows a placeholder that the test can close with a result of its choice.
        m_env->recordScreens();
        serve(pageWith());
        open();
        QVERIFY(press(QStringLiteral("rc-ocr")));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("ReceiptEditor"));
        QCOMPARE(kjson::isTrue(kjson::at(m_env->made.last().values, "ocr")), true);
        // A new receipt has "row" in its values, set to null, so the key must be there for at() to
        // be followed.
        QVERIFY(kjson::at(m_env->made.last().values, "row")->is_null());
        auto *editor = m_env->window->findChild<KPlaceholderPage *>();
        QVERIFY(editor);
        KOverlayHost::close(editor, QVariant(false));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), 1);

        QVERIFY(press(QStringLiteral("rc-group-tile-card:VISA")));
        QVERIFY(press(QStringLiteral("rc-edit-7")));
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        const kjson::Object values = m_env->made.last().values;
        // Editing hands over the whole row of the receipt, not just its id, along with the period
        // shown.
        QCOMPARE(kjson::integer(kjson::at(*kjson::at(values, "row"), "id")), 7);
        QCOMPARE(kjson::str(values, "period_to"), QStringLiteral("2025-04-30"));
        editor = m_env->window->findChild<KPlaceholderPage *>();
        KOverlayHost::close(editor, QVariant(true));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), 2);
    }

    // Checks both sides of the limit: 899 pixels still give cards, 900 the table. Crossing it on
    // an open screen rebuilds the ledger from the loaded page, without a request.
    void ledgerIsATableFrom900Pixels()
    {
        serve(pageWith());
        // The navigator does not take its size from the window here, so both are resized, before
        // the screen opens and again later.
        m_env->window->resize(899, 860);
        m_env->navigator->resize(899, 860);
        FinancialReceiptsScreen *screen = open();
        QCOMPARE(screen->width(), 899);
        QVERIFY(find<QWidget>(QStringLiteral("rc-cards")));
        QVERIFY(!find<QWidget>(QStringLiteral("rc-table")));
        m_env->window->resize(900, 860);
        m_env->navigator->resize(900, 860);
        QVERIFY(kWaitFor([&] { return find<QWidget>(QStringLiteral("rc-table")) != nullptr; }));
        QVERIFY(!find<QWidget>(QStringLiteral("rc-cards")));
        QCOMPARE(gets().size(), 1);
    }

    void wideTableRowsAndActions()
    {
        m_env->recordScreens();
        // "can" is replaced as a whole, which leaves the right to edit and takes away create and
        // delete.
        serve(pageWith([](kjson::Object &page) { page["can"] = json("{\"edit\":true}"); }));
        m_env->window->resize(1440, 900);
        m_env->navigator->resize(1440, 900);
        open();
        QVERIFY(press(QStringLiteral("rc-group-tile-card:VISA")));
        auto *table = find<ReceiptLedgerTable>(QStringLiteral("rc-table-card:VISA"));
        QVERIFY(table);
        const ReceiptLedgerModel *model = table->ledgerModel();
        QCOMPARE(model->rowCount(), 2);
        // Reads the text through the model, so the checks do not depend on column widths or on
        // what is scrolled into view.
        auto cell = [model](int row, int column) {
            return model->data(model->index(row, column), Qt::DisplayRole).toString();
        };
        QCOMPARE(cell(0, ReceiptLedgerModel::Date), QStringLiteral("2025-04-05 ✧"));
        QCOMPARE(cell(0, ReceiptLedgerModel::Rate), QStringLiteral("8%"));
        QCOMPARE(cell(1, ReceiptLedgerModel::Amount), QStringLiteral("1,650"));
        QCOMPARE(cell(1, ReceiptLedgerModel::Balance), QStringLiteral("3,850"));
        QCOMPARE(model->headerData(ReceiptLedgerModel::Brand, Qt::Horizontal, Qt::DisplayRole)
                     .toString(),
                 QStringLiteral("Card"));
        // The order of this list is the order of the buttons. File is 0 and Edit 1, which the
        // click below relies on; Delete is left out without the right.
        QCOMPARE(model->actions(1), (QList<ReceiptLedgerModel::Action>{ReceiptLedgerModel::File,
                                                                       ReceiptLedgerModel::Edit}));
        QCOMPARE(table->accessibleParts(1).size(), 2);
        table->press(1, ReceiptLedgerModel::Delete); // not offered: nothing happens
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());
        QVERIFY(m_env->made.isEmpty());
        // A click on the edit button of the second row opens the editor with that row.
        table->scrollTo(model->index(1, ReceiptLedgerModel::Actions));
        // Row 1 and the second action of that row, which is Edit. The rectangle is in coordinates
        // of the viewport, and that is also the widget an item view gets its mouse events from.
        const QRect editRect = table->actionRect(1, 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, editRect.center());
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(kjson::integer(kjson::at(*kjson::at(m_env->made.last().values, "row"), "id")), 7);
    }

    void ledgerTextPaintsAsTheItemView_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void ledgerTextPaintsAsTheItemView()
    {
        // The ledger draws its text cells itself; a plain table over the same model and style
        // must show the same pixels in them (long names elided, OCR mark, empty rate).
        QFETCH(Qt::LayoutDirection, direction);
        // The cells are chosen to be hard to draw: a name too long for its column, Japanese and
        // Arabic text, an empty category, a missing rate, and numbers given both as strings and as
        // numbers.
        const QList<kjson::Object> rows = kjson::objects(json(R"({"rows":[
                {"id":1,"receipt_date":"2025-04-05","source":"ocr","category":"Combustível",
                 "store_name":"ENEOS Hamamatsu Central Station Long Name Shop With Many More Words In It","amount":1200,
                 "tax_amount":"109","tax_rate":"10"},
                {"id":2,"receipt_date":"2025-04-06","category":"交通費・ガソリン代金・高速道路料金",
                 "store_name":"株式会社エネオス浜松中央店舗ガソリンスタンド","amount":"880.5",
                 "tax_amount":65},
                {"id":3,"receipt_date":"2025-04-07","category":"","store_name":"متجر الوقود",
                 "amount":99999999,"tax_amount":0,"tax_rate":8}]})")
                                                             .as_object(),
                                                         "rows");
        // The table works with pointers into `rows`. That list is const, so its elements stay put,
        // and it is declared before `host`, so it is destroyed after the table.
        QList<const kjson::Object *> group;
        for (const kjson::Object &row : rows)
            group.append(&row);
        QWidget host;
        host.setLayoutDirection(direction);
        host.resize(1200, 300);
        auto *table = new ReceiptLedgerTable(group, QStringList(9, QStringLiteral("H")), true, true,
                                             {}, &host);
        table->setGeometry(0, 0, 1200, 200);
        auto *plain = new QTableView(&host);
        // Both views share one model. The settings that follow take away whatever else could
        // differ in the pixels: grid, wrapping, frame, scroll bars, focus and selection.
        plain->setModel(table->ledgerModel());
        plain->setStyleSheet(table->styleSheet());
        plain->setSelectionMode(QAbstractItemView::NoSelection);
        plain->setFocusPolicy(Qt::NoFocus);
        plain->setShowGrid(false);
        plain->setWordWrap(false);
        plain->setFrameShape(QFrame::NoFrame);
        plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain->verticalHeader()->hide();
        plain->verticalHeader()->setDefaultSectionSize(ReceiptLedgerTable::kRowHeight);
        plain->setGeometry(0, 0, 1200, 200);
        host.show();
        QVERIFY(kSettle());
        // Shown and settled, the ledger has its final column widths. They are copied now, because
        // a cell of another width would elide its text elsewhere.
        plain->setGeometry(table->geometry());
        for (int column = 0; column < ReceiptLedgerModel::ColumnCount; ++column)
            plain->horizontalHeader()->resizeSection(
                column, table->horizontalHeader()->sectionSize(column));
        QVERIFY(kSettle());
        const QImage mine = table->viewport()->grab().toImage();
        const QImage theirs = plain->viewport()->grab().toImage();
        // Goes through the text columns. Brand and Actions are left out of the comparison.
        for (int row = 0; row < rows.size(); ++row)
            for (const int column :
                 {ReceiptLedgerModel::Date, ReceiptLedgerModel::Category, ReceiptLedgerModel::Store,
                  ReceiptLedgerModel::Rate, ReceiptLedgerModel::Amount, ReceiptLedgerModel::Tax,
                  ReceiptLedgerModel::Balance}) {
                const QModelIndex index = table->ledgerModel()->index(row, column);
                // The cell without its divider (the ledger's own bottom line).
                const QRect cell = table->visualRect(index).adjusted(0, 0, 0, -1);
                QCOMPARE(plain->visualRect(index).adjusted(0, 0, 0, -1), cell);
                // QImage::copy() fills whatever lies outside the image with empty pixels, so two
                // cells out of view would compare equal. This keeps the comparison from passing
                // that way.
                QVERIFY(mine.rect().contains(cell) && theirs.rect().contains(cell));
                QVERIFY2(mine.copy(cell) == theirs.copy(cell),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
            }
    }

    // The answer reaches a screen that no longer exists. It must neither show a message nor touch
    // the navigator.
    void closedWhileLoadingAppliesNothing()
    {
        m_env->server->on("GET", kPath, KScript::json(200, pageWith()).withDelay(200));
        // Built by hand, because open() would wait for the very load that has to be interrupted.
        QPointer<FinancialReceiptsScreen> screen =
            new FinancialReceiptsScreen(json("{\"month\":\"2025-04\"}").as_object());
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return gets().size() == 1; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        // Leaves time for the held answer to come in; checking right after the pop would prove
        // nothing.
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QString());
        // The environment's own first page is left, and nothing besides.
        QCOMPARE(m_env->navigator->depth(), 1);
    }

    void failedLoadShowsThePane()
    {
        // Captured by reference, so each reload can be made to succeed or fail by setting it
        // first.
        int status = 500;
        m_env->server->on("GET", kPath, [&status](const KLocalHttpRequest &) {
            return status == 200 ? KScript::json(200, pageWith())
                                 : KScript::json(status, "{\"message\":\"falhou\"}");
        });
        FinancialReceiptsScreen *screen = open();
        QVERIFY(screen->showsFailure());
        status = 200;
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->showsFailure() && screen->page().has_value(); }));
        QVERIFY(kSettle());
        // A failed reload hides the page again.
        status = 500;
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
    }

    // Checks the table of totals by month and department on its own, without a screen or a
    // request: first the columns and cells, then the closing notes, then the case of no months.
    void departmentTotals()
    {
        const kjson::Value texts = json("{\"totals_title\":\"Por depto\",\"card_close_day\":"
                                        "\"dia %d e %d\",\"card_close_eom\":\"fim\"}");
        const QHash<QString, QString> labels = kjson::textMap(&texts);
        const auto totalsOf = [](const kjson::Object &data) {
            return receipts::DeptTotals::fromJson(data);
        };
        // The keys of `whole` are the columns in the order shown. "_all" is not among them; the
        // table has its own column for the sum.
        const auto columns = [](const kjson::Object &data) {
            return receipts::DeptTotals::fromJson(data).whole.keys();
        };
        const auto card = [](const char *text) {
            return receipts::CardWindow::fromJson(kjson::parse(text)->as_object(), "brand");
        };
        // Made up of edge cases: an unclassified sum of 0, a department with 0, a closing day with
        // a fraction, and a "by" that is a string where an object is expected.
        const kjson::Object data =
            json("{\"depts\":{\"a\":\"A\",\"unclassified\":\"Sem\",\"b\":\"B\"},"
                 "\"totals\":{\"a\":0,\"unclassified\":0,\"b\":1500,\"_all\":1500},"
                 "\"months\":[{\"month\":\"2025-04\",\"by\":{\"b\":1500,\"a\":0},\"total\":1500,"
                 "\"cards\":[{\"brand\":\"VISA\",\"start\":\"2025-03-16\",\"end\":\"2025-04-15\","
                 "\"close_day\":24.5,\"by\":{\"b\":500},\"total\":500},"
                 "{\"brand\":\"AMEX\",\"close_day\":31,\"by\":\"x\",\"total\":0}]}]}")
                .as_object();
        auto *view = new ReceiptDepartmentTotals(totalsOf(data), labels);
        m_env->place(view);
        auto label = [view](const QString &name) {
            auto *shown = view->findChild<QLabel *>(name);
            return shown ? shown->text() : QStringLiteral("<none>");
        };
        QCOMPARE(label(QStringLiteral("rc-dept-title")), QStringLiteral("Por depto"));
        QCOMPARE(label(QStringLiteral("rc-dept-hint")),
                 QStringLiteral("The month follows the receipt issue date."));
        QCOMPARE(label(QStringLiteral("rc-dept-head-all")), QStringLiteral("Total"));
        // The unclassified column goes when its total is 0, while a department with 0 keeps its
        // column.
        QCOMPARE(columns(data), (QStringList{"a", "b"}));
        // Zero is a dash in the row of a month but "0" in the row of totals.
        QCOMPARE(label(QStringLiteral("rc-dept-2025-04-a")), QStringLiteral("—"));
        QCOMPARE(label(QStringLiteral("rc-dept-2025-04-b")), QStringLiteral("1,500"));
        QCOMPARE(label(QStringLiteral("rc-dept-total-a")), QStringLiteral("0"));
        QCOMPARE(label(QStringLiteral("rc-dept-total-all")), QStringLiteral("1,500"));
        // 24.5 is rounded to 25. Just the first "%d" is replaced here, unlike in the count text of
        // a group, where each one is.
        QCOMPARE(label(QStringLiteral("rc-card-note-2025-04-VISA")), QStringLiteral("dia 25 e %d"));
        QCOMPARE(label(QStringLiteral("rc-card-note-2025-04-AMEX")), QStringLiteral("fim"));
        // The unreadable "by" counts as no amounts, so the cells show dashes and the card's row
        // stays.
        QCOMPARE(label(QStringLiteral("rc-card-2025-04-AMEX-b")), QStringLiteral("—"));
        QCOMPARE(label(QStringLiteral("rc-card-2025-04-VISA-all")), QStringLiteral("500"));

        kjson::Object withUnclassified = data;
        // With 5 in the total the column is back, at its place in "depts" between a and b and not
        // at the end.
        withUnclassified["totals"] = json("{\"unclassified\":5}");
        QCOMPARE(columns(withUnclassified), (QStringList{"a", "unclassified", "b"}));
        // Without a text the key itself is shown with the prefix "rc_dept_", which makes a missing
        // translation visible.
        QCOMPARE(ReceiptDepartmentTotals::closeNote(card("{\"close_day\":\"x\"}"), {}),
                 QStringLiteral("rc_dept_card_close_day"));
        QCOMPARE(ReceiptDepartmentTotals::closeNote(card("{\"unset\":true}"), labels),
                 QStringLiteral("rc_dept_card_close_unset"));

        kjson::Object empty = data;
        empty["months"] = json("[]");
        auto *none = new ReceiptDepartmentTotals(totalsOf(empty), {});
        QCOMPARE(none->findChild<QLabel *>(QStringLiteral("rc-dept-empty"))->text(),
                 QStringLiteral("No receipts in this period."));
        QVERIFY(!none->findChild<QWidget *>(QStringLiteral("rc-department-table")));
        // This view was not handed to the environment, so the test deletes it itself.
        delete none;
    }

    // With "groups" in the data the view shows one table for each known group, and the months and
    // totals at the top level are left aside: the cell shows the group's 7, not the 1 outside.
    void departmentTotalsByGroup()
    {
        kjson::Object data =
            json("{\"depts\":{\"a\":\"A\"},\"totals\":{\"a\":1},\"months\":[],"
                 "\"groups\":{\"card\":{\"months\":[{\"month\":\"2025-04\",\"by\":{\"a\":7},"
                 "\"total\":7}],\"totals\":{\"a\":7,\"_all\":7}}}}")
                .as_object();
        const kjson::Value texts =
            json("{\"grp_card\":\"Cartões\",\"grp_card_hint\":\"Pela fatura\"}");
        const QHash<QString, QString> labels = kjson::textMap(&texts);
        auto *view = new ReceiptDepartmentTotals(receipts::DeptTotals::fromJson(data), labels);
        m_env->place(view);
        QCOMPARE(view->objectName(), QStringLiteral("rc-dept-groups"));
        const QList<QLabel *> titles =
            view->findChildren<QLabel *>(QStringLiteral("rc-dept-title"));
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first()->text(), QStringLiteral("Cartões"));
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("rc-dept-group-card")));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("rc-dept-hint"))->text(),
                 QStringLiteral("Pela fatura"));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("rc-dept-2025-04-a"))->text(),
                 QStringLiteral("7"));

        // Groups without any data still get their title. With no labels given, the titles are bare
        // keys and the hint falls back to the general sentence.
        data["groups"] = json("{\"cash\":{\"months\":[]},\"unclassified\":{}}");
        auto *both = new ReceiptDepartmentTotals(receipts::DeptTotals::fromJson(data), {});
        QStringList shown;
        for (QLabel *title : both->findChildren<QLabel *>(QStringLiteral("rc-dept-title")))
            shown << title->text();
        QCOMPARE(shown, (QStringList{"rc_dept_grp_cash", "rc_dept_grp_unclassified"}));
        QCOMPARE(both->findChildren<QLabel *>(QStringLiteral("rc-dept-hint")).first()->text(),
                 QStringLiteral("The month follows the receipt issue date."));
        delete both;

        // A group that is not known is passed over, and the view stays empty rather than going
        // back to the top-level figures.
        data["groups"] = json("{\"other\":{}}");
        auto *nothing = new ReceiptDepartmentTotals(receipts::DeptTotals::fromJson(data), {});
        QVERIFY(nothing->findChildren<QLabel *>().isEmpty());
        delete nothing;
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output is included at the end; without
// it the program would not link.
QTEST_MAIN(TstFinancialReceipts)
#include "tst_financial_receipts.moc"
