/*
 * Drives the stock item sheet through its dialogs against a local HTTP server and checks both the
 * posted bytes and what the sheet then shows. A test scripts the server's POST answer, opens the
 * sheet, fills in a dialog, answers the badge prompt where one appears, and compares the recorded
 * requests with the expected bodies. The scripted answer has to be in place before a dialog is
 * sent, and the list of reasons before the sheet is opened. Since work runs through the event
 * loop, the tests wait on a condition, such as a post count or an idle sheet, before they compare
 * results.
 */
#include "screen_test_env.h"

#include "dadi/dadi_scan_page.h"
#include "screens/stock/dadi_stock_item_dialogs.h"
#include "screens/stock/dadi_stock_item_sheet.h"
#include "screens/stock/stock_item_sheet_opener.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Item loads (GET) and changes (POST) share this path, so the helpers below tell them apart by
// method. The edit metadata has its own path and therefore doesn't count as an item load.
const QString kPagePath = QStringLiteral("/api/mobile/brisel/v1/dadi_stock_page.php");
const QString kEditPath = QStringLiteral("/api/mobile/v1/stock_edit.php");

kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Builds the exact JSON expected for a move, with key order included, because the tests compare
// whole bodies as bytes. The quantity is a quoted string here, unlike the bare number in a
// purchase request. `extra` is inserted before the closing brace and must bring its own leading
// comma, as in `,"operator_payload":"EMP-0042"`. Nothing is escaped, so arguments must already be
// valid inside JSON strings.
QByteArray moveBody(const char *type, const char *qty, const char *reason, const char *extra = "")
{
    return QByteArray(R"({"action":"adjust","item_id":5,"movement_type":")") + type +
           R"(","quantity":")" + qty + R"(","output_reason":")" + reason +
           R"(","notes":"","operator_capable":"1")" + extra + "}";
}

} // namespace

// Qt Test runs the private slots as tests, calling init() before and cleanup() after each one, and
// again for each data row. Requests, replies and reasons therefore don't carry over from one row
// to the next.
class TstDadiStockMoves : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The running call that shows the sheet. It is kept so that a test can await its bool result
    // after closing the sheet.
    std::optional<QCoro::Task<bool>> m_opened;
    // Handed to the sheet by open(), so a test that wants other reasons must change it before that
    // call.
    QList<kjson::Object> m_reasons;
    // The answer to a POST that carries a badge. The handler reads it when a request arrives, so
    // assigning a new value changes later answers without installing the handler again.
    QByteArray m_reply;

    // Shows item 5 with a stock label of "10 pç" and returns the sheet, or null if none appears.
    DadiStockItemSheet *open(bool canRequest = true)
    {
        m_opened.emplace(showDadiStockItem(
            m_env->window.get(), parsed(R"({"id":5,"name":"Chapa","current_stock_label":"10 pç"})"),
            true, m_reasons, canRequest));
        DadiStockItemSheet *sheet = nullptr;
        // Waits for both the item detail and the edit metadata. Without this, a load count taken
        // right after open() could miss the first GET and make a later comparison wrong by one.
        kWaitFor([&] {
            sheet = m_env->window->findChild<DadiStockItemSheet *>();
            return sheet && sheet->detail() && sheet->editMeta();
        });
        kDrainEvents();
        return sheet;
    }
    // Returns a copy of the POSTs recorded so far in this test; calling it again picks up newer
    // ones.
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPagePath)) {
            if (r.method == "POST")
                out.append(r);
        }
        return out;
    }
    // Counts item GETs, which lets a test see whether an action made the sheet reload its detail.
    // Compare it with a count taken after open(), since opening already loads once.
    [[nodiscard]] int detailLoads() const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPagePath))
            n += r.method == "GET" ? 1 : 0;
        return n;
    }
    template <typename T>
    T *find(const char *name) const
    {
        return m_env->window->findChild<T *>(QString::fromLatin1(name));
    }
    /// Opens the move dialog of `type` and saves `qty`.
    DadiStockMoveDialog *moveDialog(DadiStockItemSheet *sheet, const char *button)
    {
        sheet->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        DadiStockMoveDialog *dialog = nullptr;
        kWaitFor([&] { return (dialog = m_env->window->findChild<DadiStockMoveDialog *>()); });
        return dialog;
    }
    // Types the text as given and clicks save. It doesn't wait, so callers that expect a request
    // must wait for the post themselves.
    void save(DadiStockMoveDialog *dialog, const QString &qty)
    {
        dialog->findChild<QLineEdit *>("estock-move-qty")->setText(qty);
        QTest::mouseClick(dialog->findChild<QPushButton *>("estock-move-save"), Qt::LeftButton);
    }
    /// The badge prompt: the scan page reads `badge` (none: it is closed).
    void answerBadge(std::optional<QString> badge)
    {
        DadiQrScanPage *page = nullptr;
        QVERIFY(kWaitFor([&] { return (page = m_env->window->findChild<DadiQrScanPage *>()); }));
        if (badge)
            page->finish(*badge);
        else
            QVERIFY(KOverlayHost::close(page, std::nullopt));
    }
    /// Answers posts: no badge → operator required; with a badge → `reply`.
    void serveBadged(const QByteArray &reply, int delayMs = 0)
    {
        m_reply = reply;
        m_env->server->on("POST", kPagePath, [this, delayMs](const KLocalHttpRequest &r) {
            // The key `operator_payload` marks a badged request. `operator_capable` is present in
            // unbadged bodies too, so it can't serve as the sign.
            const bool badged = r.body.contains("operator_payload");
            KScript script =
                KScript::json(200, badged ? m_reply : R"({"ok":false,"operator_required":true})");
            // Only the badged answer is delayed; the demand for an operator comes back at once, so
            // the prompt isn't held up.
            return badged ? script.withDelay(delayMs) : script;
        });
    }

private Q_SLOTS:
    void init()
    {
        // A new environment for each run also starts with no recorded requests, which lets the
        // tests compare absolute post counts.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_reasons = {parsed(R"({"key":"scrap","label":"Sucata"})"),
                     parsed(R"({"key":"loss","label":"Perda"})")};
        m_env->server->on("GET", kPagePath,
                          KScript::json(200, R"({"item":{"id":5,"name":"Chapa"}})"));
        m_env->server->on(
            "GET", kEditPath,
            KScript::json(200, R"({"ok":true,"can_edit":true,"copy":{"edit":"Edit"}})"));
    }
    void cleanup()
    {
        // The task goes first because it was started with the window that the environment owns.
        m_opened.reset();
        m_env.reset();
    }

    void quantityReading_data()
    {
        // `sent` is the normalised text and `accepted` says whether a number came with it. Refused
        // input still has its text checked.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("comma") << "2,5"
                               << "2.5" << true;
        QTest::newRow("blanks") << "  3 "
                                << "3" << true;
        // A comma is turned into a decimal point, not dropped as a thousands separator: "1,000.5"
        // becomes "1.000.5", which isn't a number. It is refused instead of being read as 1000.5.
        QTest::newRow("thousands") << "1,000.5"
                                   << "1.000.5" << false;
        QTest::newRow("zero") << "0"
                              << "0" << false;
        QTest::newRow("negative") << "-1"
                                  << "-1" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("letters") << "abc"
                                 << "abc" << false;
        // Qt's own number parsing accepts "inf" and "nan" as doubles, so these two rows pin down
        // that they are refused explicitly.
        QTest::newRow("inf") << "inf"
                             << "inf" << false;
        QTest::newRow("nan") << "nan"
                             << "nan" << false;
    }
    void quantityReading()
    {
        QFETCH(QString, typed);
        const DadiStockMoveQuantity quantity = dadiStockMoveQuantity(typed);
        QTEST(quantity.text, "sent");
        QTEST(quantity.value.has_value(), "accepted");
    }

    void stockOutUnderTheBadge()
    {
        serveBadged(R"({"ok":true,"operator_name":"Ana"})");
        DadiStockItemSheet *sheet = open();
        QVERIFY(sheet);
        DadiStockMoveDialog *dialog = moveDialog(sheet, "estock-sheet-out");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>("estock-move-title")->text(),
                 QStringLiteral("Stock out (出庫)"));
        QCOMPARE(dialog->findChild<QLabel *>("estock-move-stock")->text(),
                 QStringLiteral("In stock 10 pç"));
        QCOMPARE(dialog->findChild<QComboBox *>("estock-move-reason")->currentData().toString(),
                 QStringLiteral("scrap"));
        QVERIFY(dialog->findChild<QLineEdit *>("estock-move-qty")->text().isEmpty());
        // Refused quantities keep the dialog open and post nothing.
        for (const QString &bad :
             {QStringLiteral("1,000.5"), QStringLiteral("0"), QStringLiteral("inf")}) {
            // The error label is read straight after the click with no wait, so the refusal has to
            // happen within the click itself. The same dialog is used again for the next value.
            save(dialog, bad);
            QCOMPARE(dialog->findChild<QLabel *>("estock-move-error")->text(),
                     QStringLiteral("Enter a quantity greater than zero"));
        }
        QVERIFY(m_env->window->findChild<DadiStockMoveDialog *>());
        QVERIFY(posts().isEmpty());

        const int loadsBefore = detailLoads();
        // "2,5" is posted as "2.5". The first post has no badge, the server asks for an operator,
        // and the same move is then posted again with the badge added, giving two posts for one
        // save.
        save(dialog, QStringLiteral("2,5"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(kBodyOf(posts().at(0)), moveBody("out", "2.5", "scrap"));
        answerBadge(QStringLiteral("EMP-0042"));
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QCOMPARE(kBodyOf(posts().at(1)),
                 moveBody("out", "2.5", "scrap", R"(,"operator_payload":"EMP-0042")"));
        QVERIFY(kWaitFor([&] { return !sheet->busy(); }));
        QVERIFY(sheet->changed());
        QVERIFY(!sheet->message()); // the operator's name was announced instead
        // A saved move reloads the item detail exactly once.
        QCOMPARE(detailLoads(), loadsBefore + 1);
        QCOMPARE(m_env->snack(), QStringLiteral("Recorded as Ana"));
    }

    void moveOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("ok");
        QTest::newRow("saved, no name")
            << 200 << QByteArray(R"({"ok":true})") << "Movement saved" << true;
        QTest::newRow("refused, message")
            << 200 << QByteArray(R"({"ok":false,"message":"Saldo insuficiente"})")
            << "Saldo insuficiente" << false;
        // When a reply holds both texts, "error" wins over "message"; the fixed text "Could not
        // save" appears only when neither is given.
        QTest::newRow("refused, error first")
            << 200 << QByteArray(R"({"ok":false,"error":"E","message":"M"})") << "E" << false;
        QTest::newRow("refused, nothing")
            << 200 << QByteArray(R"({"ok":false})") << "Could not save" << false;
        QTest::newRow("server error")
            << 500 << QByteArray(R"({"message":"boom"})") << "boom" << false;
    }
    void moveOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, ok);
        // This handler gives the same reply whether or not a badge is sent and doesn't ask for an
        // operator, so no prompt has to be answered here.
        m_env->server->on("POST", kPagePath, KScript::json(status, reply));
        DadiStockItemSheet *sheet = open();
        // A stock in offers no reason and posts an empty one.
        DadiStockMoveDialog *dialog = moveDialog(sheet, "estock-sheet-in");
        QVERIFY(!dialog->findChild<QComboBox *>("estock-move-reason"));
        save(dialog, QStringLiteral("4"));
        // Both conditions are needed: the message shows that an answer was handled, and the idle
        // state that the buttons may be checked for being enabled again.
        QVERIFY(kWaitFor([&] { return sheet->message().has_value() && !sheet->busy(); }));
        QCOMPARE(kBodyOf(posts().first()), moveBody("in", "4", ""));
        QCOMPARE(*sheet->message(), message);
        QCOMPARE(sheet->messageOk(), ok);
        // A refused move must not count as a change, whether the refusal comes as a 200 reply or
        // as a server error.
        QCOMPARE(sheet->changed(), ok);
        QVERIFY(sheet->findChild<QPushButton *>("estock-sheet-in")->isEnabled());
    }

    void givingUpTheBadgeAndHeldMoves()
    {
        m_reasons.clear();
        // The two-second delay keeps the second move unanswered while the checks on the busy sheet
        // run.
        serveBadged(R"({"ok":true,"operator_name":"Ana"})", 2000);
        DadiStockItemSheet *sheet = open();
        // A stock out without reasons shows none and posts an empty reason.
        DadiStockMoveDialog *dialog = moveDialog(sheet, "estock-sheet-out");
        QVERIFY(!dialog->findChild<QComboBox *>("estock-move-reason"));
        save(dialog, QStringLiteral("1"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(kBodyOf(posts().first()), moveBody("out", "1", ""));
        // Closing the prompt drops the move: there is no second post, no message and no change,
        // and the sheet becomes idle again.
        answerBadge(std::nullopt);
        QVERIFY(kWaitFor([&] { return !sheet->busy(); }));
        QCOMPARE(posts().size(), 1);
        QVERIFY(!sheet->message());
        QVERIFY(!sheet->changed());

        // While a move is held, the changing actions are disabled; QR and print stay. The
        // server is known to want an operator now: the badge comes first.
        dialog = moveDialog(sheet, "estock-sheet-in");
        save(dialog, QStringLiteral("1"));
        answerBadge(QStringLiteral("EMP-0042"));
        // The total is two, not three: this move goes out once, already badged, without an
        // unbadged attempt before it.
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QVERIFY(posts().last().body.contains(R"("operator_payload":"EMP-0042")"));
        QVERIFY(sheet->busy());
        for (const char *name :
             {"estock-sheet-in", "estock-sheet-out", "estock-sheet-edit", "estock-sheet-request"})
            QVERIFY2(!sheet->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled(),
                     name);
        QVERIFY(sheet->findChild<QPushButton *>("estock-sheet-print")->isEnabled());
        // A click on the disabled button must not open another dialog while the move is pending.
        QTest::mouseClick(sheet->findChild<QPushButton *>("estock-sheet-in"), Qt::LeftButton);
        QVERIFY(!m_env->window->findChild<DadiStockMoveDialog *>());
        // Closed meanwhile: the answer shows nothing and the sheet answers what it knew.
        QTest::keyClick(sheet, Qt::Key_Escape);
        // The result is false because the sheet was closed before the delayed success arrived, so
        // no change was known yet.
        QVERIFY(!kAwait(std::move(*m_opened)));
        // Awaiting moved the task out, but the optional still holds the emptied object until it is
        // reset.
        m_opened.reset();
        QVERIFY(kSettle());
        kDrainEvents();
    }

    void purchaseRequest()
    {
        serveBadged(R"({"ok":true,"operator_name":"Ana"})");
        DadiStockItemSheet *sheet = open();
        const int loadsBefore = detailLoads();
        sheet->findChild<QPushButton *>("estock-sheet-request")->click();
        DadiStockRequestDialog *dialog = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (dialog = m_env->window->findChild<DadiStockRequestDialog *>()); }));
        auto *minus = dialog->findChild<QPushButton *>("estock-request-minus");
        auto *plus = dialog->findChild<QPushButton *>("estock-request-plus");
        // Minus is disabled at the starting count, which is the lowest one. The clicks below go 1,
        // 2, 3, 4 and back to 3.
        QVERIFY(!minus->isEnabled());
        for (QPushButton *button : {plus, plus, plus, minus})
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLabel *>("estock-request-count")->text(), QStringLiteral("3"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("estock-request-send"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(
            kBodyOf(posts().first()),
            QByteArray(R"({"action":"request","item_id":5,"quantity":3,"operator_capable":"1"})"));
        answerBadge(QStringLiteral("EMP-0042"));
        QVERIFY(kWaitFor([&] { return sheet->message().has_value() && !sheet->busy(); }));
        QCOMPARE(
            kBodyOf(posts().at(1)),
            QByteArray(
                R"({"action":"request","item_id":5,"quantity":3,"operator_capable":"1","operator_payload":"EMP-0042"})"));
        QCOMPARE(*sheet->message(), QStringLiteral("Purchase request sent (3)"));
        QVERIFY(sheet->changed());
        // Unlike a saved move, a sent request leaves the stock as it was, and the sheet doesn't
        // reload the detail.
        QCOMPARE(detailLoads(), loadsBefore);
        QVERIFY(sheet->findChild<QPushButton *>("estock-sheet-request"));

        // A refusal reads "error" only; cancel posts nothing.
        m_reply = R"({"ok":false,"message":"x"})";
        sheet->findChild<QPushButton *>("estock-sheet-request")->click();
        QVERIFY(kWaitFor(
            [&] { return (dialog = m_env->window->findChild<DadiStockRequestDialog *>()); }));
        QTest::mouseClick(dialog->findChild<QPushButton *>("estock-request-send"), Qt::LeftButton);
        // No badge prompt is answered this time, yet the sheet must become idle after just one
        // further post.
        QVERIFY(kWaitFor([&] { return posts().size() == 3 && !sheet->busy(); }));
        QCOMPARE(*sheet->message(), QStringLiteral("Could not save"));
        QVERIFY(!sheet->messageOk());
        sheet->findChild<QPushButton *>("estock-sheet-request")->click();
        QVERIFY(kWaitFor(
            [&] { return (dialog = m_env->window->findChild<DadiStockRequestDialog *>()); }));
        QTest::mouseClick(dialog->findChild<QPushButton *>("estock-request-cancel"),
                          Qt::LeftButton);
        // Waits until the cancelled dialog is gone, then lets things settle, so that a stray post
        // would have shown up in the count.
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<DadiStockRequestDialog *>(); }));
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 3);
        QVERIFY(!sheet->busy());
    }
};

// The .moc include must follow the class: it is declared in a .cpp with Q_OBJECT, so its generated
// meta-object code has to be compiled in here.
QTEST_MAIN(TstDadiStockMoves)
#include "tst_dadi_stock_moves.moc"
