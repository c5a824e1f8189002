/*
 * Runs the statement list and the statement detail page inside a test window, with a local HTTP
 * server playing the back end. row(), listPage() and viewPage() build its answers; openList() and
 * openDetail() push a screen and wait until it shows a page or a failure. The tests then click
 * widgets found by object name and compare the recorded queries, POST bodies, messages and
 * colours. The counts of requests matter as much as their content, since they show whether an
 * action led to a reload. Saving a file goes through a replaced target chooser, so no dialog
 * opens.
 */
#include "screen_test_env.h"

#include "screens/mfg_payments/mfg_payment_detail_page.h"
#include "screens/mfg_payments/mfg_payments_palette.h"
#include "screens/mfg_payments/mfg_payments_screen.h"
#include "screens/mfg_payments/mp_approval.h"
#include "screens/mfg_payments/mp_kit.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/save_bytes.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_payment_page.php");
const QByteArray kPdf = "%PDF-1.4\n% statement\n";

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// An empty confirmed_at stands for an unconfirmed statement, and an empty invoice object for none.
// delete_confirm is the finished question: for "Ana" the dialog has to show "Excluir Ana?" word
// for word.
QJsonObject row(int id, const char *worker, bool confirmed = false, const char *pa = "pending",
                QJsonObject invoice = {})
{
    return {{"id", id},
            {"worker", worker},
            {"month", "2024-05"},
            {"amount", 123456.5},
            {"no", QStringLiteral("PS-%1").arg(id)},
            {"confirmed_at", confirmed ? "2024-06-01" : ""},
            {"pa_state", pa},
            {"portal", QJsonObject{{"tone", "success"}, {"label", "Portal"}}},
            {"invoice", invoice},
            {"delete_confirm", QStringLiteral("Excluir %1?").arg(worker)}};
}

// An empty options array is replaced by two groups of one worker each, the second retired and with
// a department. A test that wants no workers must therefore pass a group whose items are empty.
QJsonObject listPage(const QJsonArray &rows, int pages = 1, bool canEdit = true,
                     QJsonArray options = {})
{
    if (options.isEmpty())
        options = QJsonArray{
            QJsonObject{{"group", "direct"},
                        {"label", "Diretos"},
                        {"items", QJsonArray{QJsonObject{{"name", "Ana Lima"}, {"dept", ""}}}}},
            QJsonObject{{"group", "agency"},
                        {"label", "Agência"},
                        {"items", QJsonArray{QJsonObject{
                                      {"name", "Bruno"}, {"dept", "製造"}, {"retired", "1"}}}}}};
    // can_edit is sent as the number 1 when allowed, so the pages built here also rely on numeric
    // flags being understood.
    return {{"month", "2024-05"},
            {"t", QJsonObject{{"mfg_pstmt_title", "Demonstrativos"},
                              {"mfg_pstmt_worker_retired", "(desligado)"}}},
            {"rows", rows},
            {"total_amount", 1000},
            {"page", 1},
            {"pages", pages},
            {"workers", QJsonArray{"Ana Lima", "Bruno"}},
            {"worker_options", options},
            {"can_edit", canEdit ? QJsonValue(1) : QJsonValue(false)},
            {"tpl_active", true},
            {"web", QJsonObject{{"portal_admin", "https://evil.example/portal"}}}};
}

// The approval steps include a plain string, which must not become a seal, and the second hint has
// no icon. With the default empty actions and alert the server offers nothing to do. The invoice
// has a PDF, so its view button is there in each of these pages.
QJsonObject viewPage(bool tpl, const char *worker = "Ana Lima", QJsonObject actions = {},
                     QJsonObject alert = {})
{
    return {
        {"t", QJsonObject{{"mfg_pa_revoke_confirm", "Revogar?"}}},
        {"tpl_active", tpl},
        {"view",
         QJsonObject{
             {"id", 12},
             {"worker", worker},
             {"hanko",
              QJsonArray{
                  QJsonObject{
                      {"label", "作成"}, {"state", "done"}, {"seal", "山田"}, {"who", "Yamada"}},
                  QJsonObject{
                      {"label", "課長"}, {"state", "you"}, {"who", "Ana"}, {"at", "Sua vez"}},
                  QJsonObject{{"label", "社長"}, {"state", "returned"}}, "not a step"}},
             {"alert", alert},
             {"hints", QJsonArray{QJsonObject{{"icon", "lock"}, {"text", "Travado"}},
                                  QJsonObject{{"text", "Sem ícone"}}}},
             {"actions", actions},
             {"month", "2024-05"},
             {"amount", 5000},
             {"print_web", "https://evil.example/print"},
             {"invoice",
              QJsonObject{
                  {"label", "Fatura"}, {"state", "done"}, {"pdf", true}, {"view_label", "Ver"}}}}}};
}

} // namespace

class TstMfgPayments : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // File names proposed to the save chooser, in order; empty means that it was not asked.
    QStringList m_offered;
    // The path the chooser answers with. Set it before starting a download.
    QString m_target;

    // Takes in every GET to the path, whatever its op, so sizes count list, view and PDF requests
    // together. The queries are in readable form, with "Ana Lima" and a real space; the encoded
    // form is in rawQuery.
    QStringList gets() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "GET")
                out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << kBodyOf(request);
        return out;
    }
    template <typename T>
    T *find(const QString &name) const
    {
        // Hidden widgets are found too, so a null result means that the widget was not built, and
        // a non-null one says nothing about visibility.
        return m_env->window->findChild<T *>(name);
    }
    template <typename T>
    QList<T *> visible(const QString &name) const
    {
        QList<T *> out;
        for (T *w : m_env->window->findChildren<T *>(name))
            if (w->isVisible())
                out << w;
        return out;
    }
    // Waits for the button to be visible, not merely present, and returns false if that does not
    // happen; callers check the result with QVERIFY.
    bool answerConfirm(bool yes)
    {
        QPushButton *button = nullptr;
        const QString key = yes ? QStringLiteral("confirm-ok") : QStringLiteral("confirm-cancel");
        if (!kWaitFor([&] {
                button = find<QPushButton>(key);
                return button && button->isVisible();
            }))
            return false;
        button->click();
        return true;
    }
    // A shown failure ends the wait as well, so a screen that could not load does not use up the
    // whole timeout. The result is not asserted, because QVERIFY cannot be used in a function that
    // returns a value.
    MfgPaymentsScreen *openList(const QString &month = {})
    {
        auto *screen = new MfgPaymentsScreen(0, month);
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool shown =
            kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // The id is 12, like the one in viewPage(). An empty month is allowed and is left out of the
    // query.
    MfgPaymentDetailPage *openDetail(const QString &month = QStringLiteral("2024-05"))
    {
        auto *page = new MfgPaymentDetailPage(12, month);
        m_env->navigator->push(page);
        [[maybe_unused]] const bool shown =
            kWaitFor([page] { return page->page().has_value() || page->showsFailure(); });
        [[maybe_unused]] const bool settled = kSettle();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_offered.clear();
        m_target.clear();
        // Stands in for the file dialog. It records the proposed name and answers with m_target as
        // it is at that moment.
        kSetSaveTargetChooser([this](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            m_offered.append(name);
            const QString target = m_target; // co_return would move from the member
            co_return target;
        });
    }
    void cleanup()
    {
        // The chooser captured this fixture, so it is taken out before the environment goes down.
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    // Amounts are rounded to whole yen with halves going up: 1234.5 gives ¥1,235. The minus stands
    // before the sign, and -0.4 rounds to plain ¥0 without one. Digits in a text are read as a
    // number; other text and null give ¥0.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("yen");
        QTest::newRow("half up") << QByteArray("1234.5") << QStringLiteral("¥1,235");
        QTest::newRow("negative") << QByteArray("-1234.4") << QStringLiteral("-¥1,234");
        QTest::newRow("tiny negative") << QByteArray("-0.4") << QStringLiteral("¥0");
        QTest::newRow("text") << QByteArray("\"abc\"") << QStringLiteral("¥0");
        QTest::newRow("numeric text") << QByteArray("\"1000000\"") << QStringLiteral("¥1,000,000");
        QTest::newRow("null") << QByteArray("null") << QStringLiteral("¥0");
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, yen);
        const kjson::Value value = kjson::parse(json).value();
        QCOMPARE(mpkit::yen(&value), yen);
    }

    // A flag is set by true, by the number 1 and by the text "1". The number 2 and the text "true"
    // do not set it, and neither does a null pointer.
    void flagsAndNames()
    {
        for (const char *yes : {"true", "1", "\"1\"", "1.0"}) {
            const kjson::Value value = kjson::parse(yes).value();
            QVERIFY2(kjson::flag(&value), yes);
        }
        for (const char *no : {"false", "0", "2", "\"true\"", "\"\"", "null", "[1]"}) {
            const kjson::Value value = kjson::parse(no).value();
            QVERIFY2(!kjson::flag(&value), no);
        }
        QVERIFY(!kjson::flag(nullptr));
        QCOMPARE(mpkit::fileName("Ana Lima", "2024-05"), QStringLiteral("Ana_Lima_2024-05.pdf"));
        // A run of unsuitable characters becomes a single underscore: the slash, then colon, space
        // and quote, then quote and two spaces give A_B_C_d. An empty name leaves the underscore
        // in front of the month.
        QCOMPARE(mpkit::fileName("A/B: \"C\"  d", "2024-05"),
                 QStringLiteral("A_B_C_d_2024-05.pdf"));
        QCOMPARE(mpkit::fileName("", "2024-05"), QStringLiteral("_2024-05.pdf"));
        QVERIFY(mpkit::isMonth("2024-05"));
        // The month needs two digits and is not trimmed, which decides whether a given month is
        // sent to the server.
        QVERIFY(!mpkit::isMonth("2024-7"));
        QVERIFY(!mpkit::isMonth(" 2024-05"));
    }

    // Follows the list query through opening, filtering, paging and clearing. The server gives the
    // same answer throughout, so the difference is in the requests alone.
    void filtersBuildTheListQuery()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, compact(listPage({row(12, "Ana Lima")}, 2))));
        MfgPaymentsScreen *screen = openList(QStringLiteral("2024-7"));
        // "2024-7" is not a valid month, so it is dropped from the first query and the label takes
        // the month from the answer.
        QCOMPARE(gets(), QStringList{"op=list"});
        auto *monthText = find<QLabel>(QStringLiteral("mfg-payments-month-text"));
        QVERIFY(monthText);
        QCOMPARE(monthText->text(), QStringLiteral("2024-05"));

        auto *worker = find<QComboBox>(QStringLiteral("mfg-payments-worker"));
        QVERIFY(worker);
        worker->setCurrentIndex(1);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex(), so the
        // signal is sent by hand. Index 1 is the first worker, after one leading entry.
        emit worker->activated(1);
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 1); // choosing alone sends nothing
        find<MpBtn>(QStringLiteral("mfg-payments-filter"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QCOMPARE(gets().last(), QStringLiteral("op=list&month=2024-05&worker=Ana Lima"));
        // The space travels as %20, which the readable form above cannot show.
        QVERIFY(m_env->server->requestsTo(kPath).last().rawQuery.contains("worker=Ana%20Lima"));
        QVERIFY(kSettle());
        // The page button is there because the answer announced two pages. Going to page 2 keeps
        // the month and the worker.
        find<MpBtn>(QStringLiteral("mfg-payments-page-2"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QCOMPARE(gets().last(), QStringLiteral("op=list&month=2024-05&worker=Ana Lima&page=2"));
        QVERIFY(kSettle());
        find<MpBtn>(QStringLiteral("mfg-payments-clear"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 4; }));
        // Clearing drops month, worker and page together; the month shown afterwards is again the
        // one the server answered with.
        QCOMPARE(gets().last(), QStringLiteral("op=list"));
        QVERIFY(kSettle());
        QCOMPARE(screen->month(), QStringLiteral("2024-05"));
    }

    // Two rows set against each other: the first is confirmed and has an invoice label without a
    // PDF, the second is open and has a PDF without a label.
    void cardsShowWhatTheRowAllows()
    {
        QJsonObject invoiceNoPdf{{"label", "Fatura"}, {"state", "fix"}, {"pdf", false}};
        QJsonObject invoiceBlank{{"label", ""}, {"pdf", true}};
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, compact(listPage({row(1, "A", true, "approved", invoiceNoPdf),
                                                 row(2, "B", false, "x", invoiceBlank)}))));
        openList();
        auto *first = find<QWidget>(QStringLiteral("mfg-payment-1"));
        auto *second = find<QWidget>(QStringLiteral("mfg-payment-2"));
        QVERIFY(first && second);
        // A confirmed statement offers neither confirming nor deleting, although the page as a
        // whole may be edited.
        QVERIFY(!first->findChild<MpBtn *>(QStringLiteral("mfg-payment-confirm")));
        QVERIFY(!first->findChild<MpBtn *>(QStringLiteral("mfg-payment-delete")));
        // The answer has no text for this key, so the key itself is shown. The title further down
        // does have one.
        QCOMPARE(
            first->findChild<KChipButton *>(QStringLiteral("mfg-payment-confirmation"))->chipText(),
            QStringLiteral("logi_stmt_confirmed_badge"));
        QVERIFY(first->findChild<KChipButton *>(QStringLiteral("mfg-invoice-badge")) == nullptr);
        // Badge and view button are independent: the label brings the badge and the PDF flag
        // brings the button, so each row has exactly one of the two.
        QVERIFY(first->findChild<KChipButton *>(QStringLiteral("mp-invoice-badge")));
        QVERIFY(!first->findChild<MpBtn *>(QStringLiteral("mp-invoice-view")));
        QVERIFY(second->findChild<MpBtn *>(QStringLiteral("mfg-payment-confirm")));
        auto *seal = second->findChild<KChipButton *>(QStringLiteral("mfg-payment-seal"));
        // "x" is not a known approval state; it falls back to the neutral tone and the text for
        // none.
        QCOMPARE(seal->chipStyle().tone, mppal::kBadgeTones.of(KToneKind::Neutral));
        QCOMPARE(seal->chipText(), QStringLiteral("mfg_pa_badge_none"));
        QVERIFY(!second->findChild<KChipButton *>(QStringLiteral("mp-invoice-badge")));
        QVERIFY(second->findChild<MpBtn *>(QStringLiteral("mp-invoice-view")));
        // One page needs no pager.
        QVERIFY(!find<QWidget>(QStringLiteral("mfg-payments-pager")));
        QCOMPARE(find<QLabel>(QStringLiteral("mfg-payments-title"))->text(),
                 QStringLiteral("Demonstrativos"));
        // The portal badge opens only trusted addresses: this one opens nothing.
        second->findChild<KChipButton *>(QStringLiteral("mfg-payment-portal"))->click();
    }

    void emptyListAndNoWorkers()
    {
        // The group has a label but no workers. Leaving the options out would bring in the default
        // workers of listPage().
        m_env->server->on(
            "GET", kPath,
            KScript::json(200,
                          compact(listPage({}, 1, true,
                                           QJsonArray{QJsonObject{{"group", "g"},
                                                                  {"label", "Vazio"},
                                                                  {"items", QJsonArray{}}}}))));
        openList();
        QCOMPARE(find<QLabel>(QStringLiteral("mfg-payments-empty-text"))->text(),
                 QStringLiteral("logi_payment_empty"));
        QVERIFY(find<QLabel>(QStringLiteral("mfg-payments-no-workers")));
        // The leading entry is the single one left, so a group without workers does not even get a
        // heading.
        QCOMPARE(find<QComboBox>(QStringLiteral("mfg-payments-manual-worker"))->count(), 1);
    }

    void confirmPostsOnceAndReloads()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({row(12, "Ana")}))));
        // The delay keeps the screen busy long enough for the test to see it and to try a second
        // action.
        m_env->server->on(
            "POST", kPath,
            KScript::json(200, R"({"message":"Confirmado","tone":"info"})").withDelay(50));
        MfgPaymentsScreen *screen = openList();
        find<MpBtn>(QStringLiteral("mfg-payment-confirm"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return screen->isBusy(); }));
        // A second action meanwhile is turned away.
        QCoro::Task<std::optional<kjson::Object>> second = screen->post(kjson::Object{});
        // The second post was started while the first was still waiting for its answer, so it has
        // to end without a request.
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
        QVERIFY(kSettle());
        // One body in the list proves that the empty second one was not sent. The screen itself
        // puts the month in front of the action.
        QCOMPARE(posts(),
                 QList<QByteArray>{
                     R"({"month":"2024-05","gen_action":"confirm_statement","statement_id":12})"});
        QCOMPARE(m_env->snack(), QStringLiteral("Confirmado"));
        // The colour belongs to the tone "info" in the answer; a refusal has a red one.
        QCOMPARE(m_env->snackColour(), QColor(0x0E, 0x74, 0x90));
        // The first load and the reload after the success.
        QCOMPARE(gets().size(), 2);
    }

    // A 422 means that nothing was changed on the server, so the list shows the message and stays
    // as it is.
    void refusedActionShowsRedWithoutReload()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({row(12, "Ana")}))));
        m_env->server->on("POST", kPath, KScript::json(422, R"({"message":"Fechado"})"));
        openList();
        find<MpBtn>(QStringLiteral("mfg-payment-delete"))->click();
        QVERIFY(kWaitFor([&] {
            auto *ok = find<QPushButton>(QStringLiteral("confirm-ok"));
            return ok && ok->isVisible();
        }));
        // Deleting is asked with a red button, and the question is the row's own text from the
        // server.
        QCOMPARE(find<QPushButton>(QStringLiteral("confirm-ok"))->property("fill").value<QColor>(),
                 QColor(0xDC, 0x35, 0x45));
        QCOMPARE(find<QLabel>(QStringLiteral("confirm-message"))->text(),
                 QStringLiteral("Excluir Ana?"));
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 1);
        QCOMPARE(m_env->snack(), QStringLiteral("Fechado"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Still the load from opening the list; a refusal does not fetch it again.
        QCOMPARE(gets().size(), 1);
    }

    // Creating a statement by hand: first without a worker, then with one picked from the grouped
    // choice.
    void manualStatement()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({}))));
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Criado","view":44})"));
        MfgPaymentsScreen *screen = openList();
        find<MpBtn>(QStringLiteral("mfg-payments-manual-create"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("mfg_pstmt_worker_choose"));
        // A missing choice is a warning, with a colour other than the red of a refusal, and it
        // stops before the question and the request.
        QCOMPARE(m_env->snackColour(), QColor(0xB4, 0x53, 0x09));
        QVERIFY(posts().isEmpty());

        auto *choice = find<QComboBox>(QStringLiteral("mfg-payments-manual-worker"));
        auto *model = qobject_cast<QStandardItemModel *>(choice->model());
        // The leading entry, the heading Diretos, Ana Lima, the heading Agência and Bruno make
        // five rows, at indexes 0 to 4.
        QCOMPARE(model->rowCount(), 5);
        // A heading carries "__g_" and its group as data, so it can be told from a worker, and it
        // cannot be selected.
        QCOMPARE(model->item(1)->data(Qt::UserRole).toString(), QStringLiteral("__g_direct"));
        QVERIFY(!(model->item(1)->flags() & Qt::ItemIsSelectable));
        // Workers are indented by two spaces, followed by the department in full-width brackets
        // and the server's text for retired ones. Ana Lima has neither addition.
        QCOMPARE(model->item(4)->text(), QStringLiteral("  Bruno（製造） (desligado)"));
        // Disabling the heading is not enough, because a value can also be set from code; the
        // screen itself has to turn a heading's value away.
        screen->chooseManualWorker(QStringLiteral("__g_agency"));
        QVERIFY(screen->manualWorker().isEmpty());
        choice->setCurrentIndex(2);
        emit choice->activated(2);
        QCOMPARE(screen->manualWorker(), QStringLiteral("Ana Lima"));

        find<MpBtn>(QStringLiteral("mfg-payments-manual-create"))->click();
        QVERIFY(answerConfirm(true));
        // The "view" number in the answer makes the screen open that statement. The server here
        // answers that request with a list page too, so the test looks at the request and not at
        // what the detail page shows.
        QVERIFY(kWaitFor(
            [&] { return gets().contains(QStringLiteral("op=view&id=44&month=2024-05")); }));
        QCOMPARE(posts(),
                 QList<QByteArray>{
                     R"({"month":"2024-05","gen_action":"create_manual","worker":"Ana Lima"})"});
        QVERIFY(kSettle());
    }

    // With a template the page fetches the statement's PDF by itself and embeds it. Downloading
    // before that copy is there must work as well.
    void statementWithTemplate()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            // The embedded copy is delayed by 150 ms and the download copy, marked dl=1, is not.
            // This leaves a gap in which a download can overtake the embedded PDF.
            if (request.queryValue("op") == u"pdf")
                return KScript::raw(200, "application/pdf", kPdf)
                    .withDelay(request.queryValue("dl") == u"1" ? 0 : 150);
            return KScript::json(200, compact(viewPage(true)));
        });
        MfgPaymentDetailPage *page = openDetail();
        auto *print = find<MpBtn>(QStringLiteral("mfg-payment-print"));
        QVERIFY(print);
        // Download before the PDF arrived fetches its own copy.
        if (!page->pdf()) {
            // Printing needs the embedded PDF, so the button is there but cannot be pressed until
            // the PDF arrives.
            QVERIFY(!print->isPressable());
            // Has to be set before download() runs, because the chooser reads it then. TMPDIR is
            // preferred, with Qt's temporary path as the fallback.
            m_target = QDir(qEnvironmentVariable("TMPDIR", QDir::tempPath()))
                           .filePath(QStringLiteral("statement.pdf"));
            QCoro::Task<void> saving = page->download();
            QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
            QCOMPARE(m_offered, QStringList{"Ana_Lima_2024-05.pdf"});
            QCOMPARE(m_env->snack(), QStringLiteral("File saved."));
            QFile file(m_target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Compares the file with the served bytes, since the message alone would not show that
            // the content is complete.
            QCOMPARE(file.readAll(), kPdf);
            QVERIFY(gets().contains(QStringLiteral("op=pdf&id=12&dl=1")));
        }
        // From here on the delayed copy has arrived, whether or not the block above was run.
        QVERIFY(kWaitFor([&] { return page->pdf().has_value(); }));
        QCOMPARE(gets().first(), QStringLiteral("op=view&id=12&month=2024-05"));
        QVERIFY(gets().contains(QStringLiteral("op=pdf&id=12")));
        // Looked up again instead of using the earlier pointer, as the page may have rebuilt its
        // buttons when the PDF came in.
        QVERIFY(find<MpBtn>(QStringLiteral("mfg-payment-print"))->isPressable());
        auto *embedded = find<KPdfPreviewPage>(QStringLiteral("pdf-preview-embedded"));
        QVERIFY(embedded);
        QVERIFY(!embedded->hasBar());
        QCOMPARE(embedded->fileName(), QStringLiteral("Ana_Lima_2024-05.pdf"));
    }

    // The same 404 is met twice: once by the page's own fetch, which shows the message in place of
    // the PDF, and once by the download, which shows it as a red message.
    void pdfFailuresAreRed()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"pdf")
                return KScript::json(404, R"({"message":"Sem PDF"})");
            return KScript::json(200, compact(viewPage(true)));
        });
        MfgPaymentDetailPage *page = openDetail();
        QVERIFY(kWaitFor([&] { return !page->pdfError().isEmpty(); }));
        QCOMPARE(find<QLabel>(QStringLiteral("mfg-payment-pdf-error"))->text(),
                 QStringLiteral("Sem PDF"));
        QCoro::Task<void> saving = page->download();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Sem PDF"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The chooser was not asked, so the PDF is fetched first and a failure does not trouble
        // the user with a file name.
        QVERIFY(m_offered.isEmpty());
    }

    // Without a template there is no PDF to fetch, so the page stays at one request and has no
    // download button.
    void statementWithoutTemplate()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(viewPage(false))));
        MfgPaymentDetailPage *page = openDetail(QString());
        QCOMPARE(gets(), QStringList{"op=view&id=12"});
        QVERIFY(!find<MpBtn>(QStringLiteral("mfg-payment-download")));
        QVERIFY(find<QLabel>(QStringLiteral("mfg-payment-no-template")));
        find<MpBtn>(QStringLiteral("mfg-payment-print"))->click(); // untrusted: nothing opens
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 1);
        // The page was opened without a month and takes it from the statement in the answer.
        QCOMPARE(page->month(), QStringLiteral("2024-05"));
    }

    // After a 500 the outcome of an action is open, so the detail page loads the statement again,
    // and the list is refreshed once the page is closed.
    void failedPostReloadsAndTheListFollows()
    {
        int lists = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"list") {
                ++lists;
                return KScript::json(200, compact(listPage({row(12, "Ana Lima")})));
            }
            return KScript::json(200, compact(viewPage(false)));
        });
        m_env->server->on("POST", kPath, KScript::json(500, R"({"message":"boom"})"));
        MfgPaymentsScreen *screen = openList();
        QCoro::Task<void> opening = screen->openStatement(12);
        MfgPaymentDetailPage *page = nullptr;
        QVERIFY(kWaitFor([&] {
            page = qobject_cast<MfgPaymentDetailPage *>(m_env->navigator->top());
            return page && page->page().has_value();
        }));
        QVERIFY(kSettle());
        // The month is not set here; the page adds it, and the expected body below has it in
        // front.
        kjson::Object body;
        body["pa_action"] = "pa_submit";
        body["statement_id"] = 12;
        QCoro::Task<void> posting = page->post(std::move(body));
        QVERIFY(kWaitFor([&] { return !page->isBusy() && !m_env->snack().isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QStringLiteral("boom"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // This is what the list goes by later: a failed action still counts as a possible change.
        QVERIFY(page->isChanged());
        // One load on opening and one after the failed action.
        QCOMPARE(gets().count(QStringLiteral("op=view&id=12&month=2024-05")), 2);
        QCOMPARE(posts(), QList<QByteArray>{
                              R"({"month":"2024-05","pa_action":"pa_submit","statement_id":12})"});
        // The list waits while the detail page is open; its second load comes after back().
        QCOMPARE(lists, 1);
        QVERIFY(m_env->navigator->back());
        QVERIFY(kWaitFor([&] { return lists == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->navigator->top(), screen);
    }

    // Leaving the page while an action is under way. Its result is unknown at that moment, so the
    // list has to be loaded again anyway.
    void backDuringAPostClosesChanged()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        int lists = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"list") {
                ++lists;
                return KScript::json(200, compact(listPage({row(12, "Ana Lima")})));
            }
            return KScript::json(200, compact(viewPage(false)));
        });
        // The exchange is kept and not answered, which leaves the POST open until the test
        // releases it.
        m_env->server->onRaw(
            "POST", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) { held = exchange; });
        MfgPaymentsScreen *screen = openList();
        QCoro::Task<void> opening = screen->openStatement(12);
        MfgPaymentDetailPage *page = nullptr;
        QVERIFY(kWaitFor([&] {
            page = qobject_cast<MfgPaymentDetailPage *>(m_env->navigator->top());
            return page && page->page().has_value();
        }));
        QVERIFY(kSettle());
        QCoro::Task<void> posting = page->post(kjson::Object{{"pa_action", "pa_cancel"}});
        // Back must not be pressed before the request has reached the server, or the test would
        // cover a different case.
        QVERIFY(kWaitFor([&] { return bool(held); }));
        QVERIFY(m_env->navigator->back());
        QVERIFY(kWaitFor([&] { return lists == 2; }));
        // The answer comes after the page was left. It must bring up no message, no further list
        // load and no further view request.
        held->respondJson(200, R"({"message":"late"})");
        QVERIFY(kSettle());
        QVERIFY(m_env->snack().isEmpty() || m_env->snack() != u"late");
        QCOMPARE(lists, 2);
        QCOMPARE(gets().count(QStringLiteral("op=view&id=12&month=2024-05")), 1);
    }

    // Two loads overlap and the first is answered last. The newer answer has to stay.
    void olderViewAnswerIsDropped()
    {
        int views = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"pdf")
                return KScript::raw(200, "application/pdf", kPdf);
            ++views;
            // The first answer is the slow one.
            return KScript::json(200, compact(viewPage(true, views == 1 ? "Old" : "New")))
                .withDelay(views == 1 ? 200 : 0);
        });
        // Pushed directly, because openDetail() would wait for the first answer and the loads
        // would not overlap.
        auto *page = new MfgPaymentDetailPage(12, QStringLiteral("2024-05"));
        m_env->navigator->push(page);
        // Makes sure that the slow request is the first to reach the server, since the handler
        // picks its answer by counting.
        QVERIFY(kWaitFor([&] { return views == 1; }));
        page->reload();
        QVERIFY(kWaitFor([&] { return page->page().has_value(); }));
        QVERIFY(kSettle());
        QCOMPARE(page->page()->worker, QStringLiteral("New"));
        QVERIFY(kWaitFor([&] { return page->pdf().has_value(); }));
        // The name for the PDF follows the worker, so it also shows which answer the page kept.
        QCOMPARE(page->fileName(), QStringLiteral("New_2024-05.pdf"));
    }

    // The invoice opens in a preview of its own, while the page has no template and so no PDF of
    // the statement.
    void invoicePdfOpensAPreview()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"invoice_pdf")
                return KScript::raw(200, "application/pdf", kPdf);
            return KScript::json(200, compact(viewPage(false)));
        });
        openDetail();
        find<MpBtn>(QStringLiteral("mp-invoice-view"))->click();
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor([&] {
            preview = find<KPdfPreviewPage>(QStringLiteral("pdf-preview"));
            return preview != nullptr;
        }));
        // The invoice's file is named after the statement's id, not after the worker as the
        // statement's PDF is; worker and month go into the title.
        QCOMPARE(preview->fileName(), QStringLiteral("invoice_12.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("Ana Lima 2024-05"));
        QVERIFY(gets().contains(QStringLiteral("op=invoice_pdf&id=12")));
    }

    // A failed invoice fetch shows the server's message in red, as a failed download does.
    void invoiceFailureIsRed()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"invoice_pdf")
                return KScript::json(404, R"({"message":"Fatura sem PDF"})");
            return KScript::json(200, compact(viewPage(false)));
        });
        openDetail();
        find<MpBtn>(QStringLiteral("mp-invoice-view"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Fatura sem PDF"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
    }

    // A page with an alert but no actions: the steps and hints are shown, and nothing can be
    // pressed.
    void approvalPanelShowsWhatTheServerOffers()
    {
        m_env->server->on(
            "GET", kPath,
            KScript::json(
                200, compact(viewPage(false, "Ana Lima", {},
                                      QJsonObject{{"tone", "sent"}, {"text", "Em aprovação"}}))));
        openDetail();
        // Four entries were sent and three are objects; the plain string is skipped.
        QCOMPARE(m_env->window->findChildren<MpSealBox *>().size(), 3);
        QCOMPARE(m_env->window->findChildren<QLabel *>(QStringLiteral("mp-hint")).size(), 2);
        QCOMPARE(find<QWidget>(QStringLiteral("mp-pay-alert"))->property("fill").value<QColor>(),
                 QColor(0xEF, 0xF6, 0xFF));
        // The alert has no portal_link, so it has no portal button.
        QVERIFY(!find<QWidget>(QStringLiteral("mp-pay-alert-portal")));
        QVERIFY(!find<QWidget>(QStringLiteral("mp-approval-actions")));
        const QList<MpSealBox *> seals = m_env->window->findChildren<MpSealBox *>();
        MpSealBox *yours = nullptr;
        // One step has the state "you". It is the one the user has to act on, and it is drawn in
        // colours of its own.
        for (MpSealBox *seal : seals)
            if (seal->isYours())
                yours = seal;
        QVERIFY(yours);
        QCOMPARE(yours->fill(), QColor(0xFF, 0xFB, 0xEB));
        QCOMPARE(yours->border(), QColor(0xF0, 0xD6, 0x92));
        QCOMPARE(yours->atColor(), QColor(0x8A, 0x5A, 0x00));
        QCOMPARE(mpAlertTone("done").colors.bg, QColor(0xF0, 0xFD, 0xF4));
        // An empty tone gets the reddish fallback and not an empty colour.
        QCOMPARE(mpAlertTone("").colors.bg, QColor(0xFE, 0xF2, 0xF2));
    }

    // "mine" is the id of the approval waiting for this user. Digits in a text are accepted; zero,
    // other text and negative numbers mean that there is nothing to approve.
    void approvalActionsPost_data()
    {
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<bool>("offered");
        QTest::newRow("digits") << QByteArray("\"7\"") << true;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("text") << QByteArray("\"x\"") << false;
        QTest::newRow("negative") << QByteArray("-3") << false;
    }
    // Goes through approving, returning with a reason and revoking on one page, and checks for
    // unusable ids that the first two are not offered.
    void approvalActionsPost()
    {
        QFETCH(QByteArray, mine);
        QFETCH(bool, offered);
        // QJsonDocument parses arrays and objects at the top level but not a bare value, so the
        // value is wrapped in brackets and taken out again.
        QJsonObject actions{{"submit", QJsonObject{{"label", "Enviar"}, {"tone", "danger"}}},
                            {"mine", QJsonDocument::fromJson("[" + mine + "]").array().at(0)},
                            {"revoke", "1"}};
        m_env->server->on("GET", kPath,
                          KScript::json(200, compact(viewPage(false, "Ana Lima", actions,
                                                              QJsonObject{{"tone", "done"},
                                                                          {"text", "Pago"},
                                                                          {"portal_link", 1}}))));
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Feito"})"));
        openDetail();
        QVERIFY(find<QWidget>(QStringLiteral("mp-pay-alert-portal")));
        // The button's colour comes from the tone the server sent with the action, not from the
        // kind of action.
        QCOMPARE(find<MpBtn>(QStringLiteral("mp-pa-submit"))->color(), QColor(0xDC, 0x35, 0x45));
        QCOMPARE(find<MpBtn>(QStringLiteral("mp-pa-approve")) != nullptr, offered);
        QCOMPARE(find<MpBtn>(QStringLiteral("mp-pa-return")) != nullptr, offered);
        // "cancel" is not among the actions, so its button is absent.
        QVERIFY(!find<MpBtn>(QStringLiteral("mp-pa-cancel")));
        // The remaining steps need the approve button, so rows without a usable id end here.
        if (!offered)
            return;
        find<MpBtn>(QStringLiteral("mp-pa-approve"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QVERIFY(kSettle());
        // The id came as the text "7" and goes back as a number. Approving names the approval and
        // not the statement.
        QCOMPARE(posts().first(),
                 QByteArray(R"({"month":"2024-05","pa_action":"pa_approve","approval_id":7})"));

        find<MpBtn>(QStringLiteral("mp-pa-return"))->click();
        QLineEdit *field = nullptr;
        QVERIFY(kWaitFor([&] {
            field = find<QLineEdit>(QStringLiteral("mp-reason-field"));
            return field && field->isVisible();
        }));
        // Returning asks for a reason without a question above the field. Revoking, further down,
        // has a question because the server sent a text for it.
        QVERIFY(!find<QLabel>(QStringLiteral("mp-reason-question")));
        auto *ok = find<QPushButton>(QStringLiteral("mp-reason-ok"));
        // Spaces alone do not count as a reason.
        field->setText(QStringLiteral("   "));
        QVERIFY(!ok->isEnabled());
        field->clear();
        // Typed key by key: of 401 characters the field keeps 400.
        QTest::keyClicks(field, QString(401, u'a'));
        QCOMPARE(field->text().size(), 400);
        field->setText(QStringLiteral("  Falta carimbo "));
        QVERIFY(ok->isEnabled());
        ok->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QVERIFY(kSettle());
        // The reason is sent without its surrounding spaces, but the space between the words
        // stays.
        QCOMPARE(posts().last(), QByteArray(R"({"month":"2024-05","pa_action":"pa_return",)"
                                            R"("approval_id":7,"reason":"Falta carimbo"})"));

        find<MpBtn>(QStringLiteral("mp-pa-revoke"))->click();
        QVERIFY(kWaitFor([&] {
            auto *question = find<QLabel>(QStringLiteral("mp-reason-question"));
            return question && question->isVisible();
        }));
        QCOMPARE(find<QLabel>(QStringLiteral("mp-reason-question"))->text(),
                 QStringLiteral("Revogar?"));
        find<QPushButton>(QStringLiteral("mp-reason-cancel"))->click();
        QVERIFY(kSettle());
        // Still the approval and the return; cancelling the dialog sends nothing.
        QCOMPARE(posts().size(), 2);
    }

    // Opening by route with an id leads to the detail page, with the list loaded as well.
    void routeOpensTheStatement()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"list")
                return KScript::json(200, compact(listPage({})));
            return KScript::json(200, compact(viewPage(false)));
        });
        KOpenParams params;
        // Route arguments are text, so the id has to be read from "12".
        params.args["id"] = "12";
        params.args["month"] = "2024-05";
        QCoro::Task<QVariant> opening =
            KNav::instance().open(QStringLiteral("mfg_payments"), params);
        QVERIFY(kWaitFor([&] {
            return qobject_cast<MfgPaymentDetailPage *>(m_env->navigator->top()) != nullptr;
        }));
        QVERIFY(kSettle());
        // The month from the route reaches both requests, the list's and the statement's.
        QVERIFY(gets().contains(QStringLiteral("op=list&month=2024-05")));
        QVERIFY(gets().contains(QStringLiteral("op=view&id=12&month=2024-05")));
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in a source file
// and not in a header.
QTEST_MAIN(TstMfgPayments)
#include "tst_mfg_payments.moc"
