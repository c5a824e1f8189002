/*
 * Runs the invoice generation pane in a test window against a local HTTP server, checking what it
 * shows, what it requests and what it opens afterwards. The GET handler answers the generate op
 * from m_model, so a test edits that object and then causes a load to put the pane in a new state.
 * Traffic is read back through gets and posts, while ids handed to the pane's callback collect in
 * m_opened. Tests that create something register their own POST answer before clicking. Two tests
 * push the whole MfgDocsScreen instead, because tab changes and the opened detail page can only be
 * seen there.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_generate_pane.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_screen.h"
#include "viewers/pdf_preview_page.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_docs_page.php");

// The closing day is a QJsonValue because it comes in two forms: the text 末日 for month end, or a
// number such as 20. Rows built here differ only in id and closing day.
QJsonObject candidate(int id, const QJsonValue &closing)
{
    return {{"client_id", id},
            {"client_name", "Acme"},
            {"customer_code", "C-1"},
            {"closing_day", closing},
            {"period_start", "2024-05-01"},
            {"period_end", "2024-05-31"},
            {"dn_count", 3},
            {"total", 33000}};
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A document with an empty page list is enough here, since the tests look only at the preview's
// presence and title.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                        "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n"
                        "%%EOF\n";

} // namespace

class TstMdGeneratePane : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Read by the GET handler at request time, so an edit shows up with the next load and not
    // before. For the first load, set it before calling pane().
    QJsonObject m_model;
    // Ids the pane passed to its open callback, in call order; empty means the callback never ran.
    QList<qint64> m_opened;

    void makeEnv(QSize size = QSize(1000, 900))
    {
        // Destroys the old environment first. The assignment below would otherwise build the new
        // window and server while the old ones still exist.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            const QString op = request.queryValue("op");
            if (op == u"pdf_preview")
                return KScript::raw(200, "application/pdf", kPdf);
            // Serves the list tab, which MfgDocsScreen switches to in two of the tests.
            if (op == u"list")
                return KScript::json(200, "{\"can_edit\":true,\"rows\":[]}");
            // Works on a copy so that the echoed search text does not stay in m_model and leak
            // into later answers.
            QJsonObject answer = m_model;
            // The server echoes the search and the picked customer.
            answer["man_q"] = request.queryValue("man_q");
            return KScript::json(200, compact(answer));
        });
    }
    // Filters by op, so list and preview requests do not disturb the counts of generate loads that
    // the tests compare.
    [[nodiscard]] QStringList gets(const char *op = "generate") const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "GET" && request.queryValue("op") == QLatin1String(op))
                out << KScreenTestEnv::ownQuery(request);
        }
        return out;
    }
    // Returns the raw bodies, so comparisons also pin the key order and number format of the JSON
    // that is sent.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out << request.body;
        }
        return out;
    }
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Waits for the first load to fill the model, so one generate request has already been counted
    // on return. Later counts build on that: manualPick expects 2 after its search and 3 after its
    // pick.
    MdGeneratePane *pane()
    {
        auto *made = new MdGeneratePane([this](qint64 id) -> QCoro::Task<void> {
            m_opened.append(id);
            co_return;
        });
        m_env->place(made);
        kWaitFor([made] { return made->model().has_value(); });
        return made;
    }
    // Waits for the dialog's OK button to be visible even when the answer is no, since that shows
    // the dialog is up before Cancel is looked for. Returns false if the dialog does not appear.
    bool answerConfirm(bool yes, QString *message = nullptr)
    {
        QPushButton *button = nullptr;
        if (!kWaitFor([&] {
                button = find<QPushButton>(QStringLiteral("confirm-ok"));
                return button && button->isVisible();
            }))
            return false;
        // The text is read before the click, because answering may take the dialog and its label
        // away.
        if (message)
            *message = find<QLabel>(QStringLiteral("confirm-message"))->text();
        if (!yes)
            button = find<QPushButton>(QStringLiteral("confirm-cancel"));
        button->click();
        return true;
    }
    MdButton *button(const QString &name) const { return find<MdButton>(name); }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs all slots on one object, so members keep their values from the previous
        // test unless they are reset here.
        m_opened.clear();
        // One candidate has a text closing day and the other a numeric one, so both ways of
        // showing it are covered. The empty man_ entries stand for no search and no picked
        // customer.
        m_model = {{"gen_period", "2024-05"},
                   {"candidates", QJsonArray{candidate(12, "末日"), candidate(14, 20)}},
                   {"man_results", QJsonArray{}},
                   {"man_client", QJsonObject{}},
                   {"man_dns", QJsonArray{}}};
        makeEnv();
    }
    void cleanup() { m_env.reset(); }

    void tableOrCards()
    {
        pane();
        auto *body = find<QWidget>(QStringLiteral("md-gen-candidates"));
        QVERIFY(body);
        QVERIFY(kWaitFor([&] { return body->isVisible(); }));
        auto *view = find<MdGeneratePane>(QStringLiteral("md-generate"));
        // Measured on the candidates' own width: the pane is sized so that it is 760, then 759.
        const int around = view->width() - body->width();
        // If the pane were 1000 wide and the candidates 952, around would be 48 and the pane would
        // become 808 wide to give them 760. Measuring it keeps the test independent of margins.
        view->resize(around + 760, view->height());
        QVERIFY(kWaitFor([&] { return body->width() == 760; }));
        QVERIFY(view->showsTable());
        QCOMPARE(find<QLabel>(QStringLiteral("md-gen-closing-12"))->text(),
                 QStringLiteral("Month end"));
        QCOMPARE(find<QLabel>(QStringLiteral("md-gen-closing-14"))->text(), QStringLiteral("20"));
        // One pixel less must switch to cards, so 760 itself still belongs to the table.
        view->resize(around + 759, view->height());
        QVERIFY(kWaitFor([&] { return body->width() == 759; }));
        QVERIFY(!view->showsTable());
        QVERIFY(find<QLabel>(QStringLiteral("md-gen-card-closing-12"))
                    ->text()
                    .endsWith(QStringLiteral("closes at month end")));
        QVERIFY(find<QLabel>(QStringLiteral("md-gen-card-closing-14"))
                    ->text()
                    .endsWith(QStringLiteral("closes on the 20")));
        // Changing the layout must reuse the loaded model; a second request here would mean that
        // resizing reloads.
        QCOMPARE(gets().size(), 1);
    }

    void allCandidates()
    {
        m_model["candidates"] = QJsonArray{};
        MdGeneratePane *view = pane();
        QVERIFY(find<QLabel>(QStringLiteral("md-gen-empty")));
        QVERIFY(!button(QStringLiteral("md-gen-all")));
        m_model["candidates"] = QJsonArray{candidate(12, "末日")};
        // The pane knows nothing of the edited model until it loads again.
        view->reload();
        QVERIFY(kWaitFor([&] { return button(QStringLiteral("md-gen-all")) != nullptr; }));
        QCOMPARE(button(QStringLiteral("md-gen-all"))->label(), QStringLiteral("Create all (1)"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\",\"open\":0}"));
        button(QStringLiteral("md-gen-all"))->click();
        QVERIFY(answerConfirm(false));
        // kWaitFor cannot prove that something does not happen, so the test lets things settle
        // before checking that the refusal sent nothing.
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        button(QStringLiteral("md-gen-all"))->click();
        QVERIFY(answerConfirm(true));
        // The server has the request before the pane has handled the answer, so the test also
        // waits for the pane to stop being busy before it looks at m_opened.
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !view->isBusy(); }));
        QCOMPARE(posts().first(), QByteArray("{\"doc\":\"inv\",\"action\":\"generate_all\","
                                             "\"period_month\":\"2024-05\"}"));
        // The answer's open value reaches the callback even when it is 0, as after a bulk creation
        // with no single document to show.
        QCOMPARE(m_opened, QList<qint64>{0});
    }

    void monthDialog()
    {
        m_model["gen_period"] = "2024-01";
        MdGeneratePane *view = pane();
        const QStringList months = MdGeneratePane::monthChoices("2024-01");
        // The choices run from two months after the given period to 24 before it, newest first:
        // for 2024-01 that is 2024-03 down to 2022-01, 2 + 1 + 24 = 27.
        QCOMPARE(months.size(), 27);
        QCOMPARE(months.first(), QStringLiteral("2024-03"));
        QCOMPARE(months.last(), QStringLiteral("2022-01"));
        // A period in the wrong form still gives a full list, but is not itself offered as a
        // choice.
        QCOMPARE(MdGeneratePane::monthChoices("2024/05").size(), 27);
        QVERIFY(!MdGeneratePane::monthChoices("2024/05").contains("2024/05"));
        qobject_cast<QPushButton *>(find<QWidget>(QStringLiteral("md-gen-month")))->click();
        QPushButton *marked = nullptr;
        QVERIFY(kWaitFor([&] {
            return (marked = find<QPushButton>(QStringLiteral("md-gen-month-2024-01"))) != nullptr;
        }));
        QVERIFY(marked->isChecked());
        QVERIFY(!find<QPushButton>(QStringLiteral("md-gen-month-2024-02"))->isChecked());
        const int before = gets().size();
        // Picking the month that is already marked still loads again, exactly once.
        marked->click();
        QVERIFY(kWaitFor([&] { return gets().size() == before + 1; }));
        QCOMPARE(gets().last(), QStringLiteral("doc=inv&op=generate&gen_period=2024-01"));
        QCOMPARE(view->period(), QStringLiteral("2024-01"));
    }

    void createOneOpensIt()
    {
        m_env->recordScreens();
        std::shared_ptr<KLocalHttpExchange> held;
        // Keeping the exchange without answering leaves the creation pending, which lets the test
        // look at the busy state for as long as it needs.
        m_env->server->onRaw("POST", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> e) { held = e; });
        MfgDocsArgs args;
        args.kind = "inv";
        args.tab = "generate";
        auto *screen = new MfgDocsScreen(args);
        m_env->navigator->push(screen);
        MdGeneratePane *view = nullptr;
        QVERIFY(kWaitFor([&] {
            view = find<MdGeneratePane>(QStringLiteral("md-generate"));
            return view && view->model().has_value();
        }));
        button(QStringLiteral("md-gen-create-12"))->click();
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        QVERIFY(view->isBusy());
        // A second click while the first creation is pending must not send another request, or the
        // customer could be invoiced twice.
        button(QStringLiteral("md-gen-create-12"))->click();
        QVERIFY(kSettleHolding(1));
        QCOMPARE(posts().size(), 1);
        QCOMPARE(posts().first(), QByteArray("{\"doc\":\"inv\",\"action\":\"generate\","
                                             "\"client_id\":12,\"period_month\":\"2024-05\"}"));
        // The count 3 inside the Japanese message has to reappear in the translated text, and 77
        // has to become the id of the detail page.
        held->respondJson(200, "{\"message\":\"請求書を作成しました（納品書3件）\",\"open\":77}");
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->snack(), S::f("md_fl_created", {{"n", 3}}));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(screen->tab(), QStringLiteral("list"));
        QCOMPARE(m_env->made.first().className, QStringLiteral("MdDetailPage"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "id"), 77);
    }

    // Leaving the tab must not lose the created document: its detail page still opens, but the
    // generate tab is neither reloaded nor allowed to show its message.
    void tabLeftDuringACreation()
    {
        m_env->recordScreens();
        std::shared_ptr<KLocalHttpExchange> held;
        m_env->server->onRaw("POST", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> e) { held = e; });
        MfgDocsArgs args;
        args.kind = "inv";
        args.tab = "generate";
        auto *screen = new MfgDocsScreen(args);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] {
            auto *view = find<MdGeneratePane>(QStringLiteral("md-generate"));
            return view && view->model().has_value();
        }));
        button(QStringLiteral("md-gen-create-14"))->click();
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        screen->setTab(QStringLiteral("list"));
        QVERIFY(kSettleHolding(1));
        // Counted after the tab change has settled, so only a load caused by the late answer could
        // raise it.
        const int generateLoads = gets().size();
        held->respondJson(200, "{\"message\":\"ok\",\"open\":78}");
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(kjson::integer(m_env->made.first().values, "id"), 78);
        QCOMPARE(gets().size(), generateLoads);
        QVERIFY(m_env->snack() != QStringLiteral("ok"));
    }

    void manualPick()
    {
        MdGeneratePane *view = pane();
        // Set after the first load, so these rows can only arrive through the search. The empty
        // code on 7 brings up the missing code warning.
        m_model["man_results"] =
            QJsonArray{QJsonObject{{"id", 7}, {"name", "Sato"}, {"code", ""}},
                       QJsonObject{{"id", 8}, {"name", "Acme"}, {"code", "C"}}};
        auto *field = find<QLineEdit>(QStringLiteral("md-man-q"));
        // The trailing space is deliberate: the request must carry the trimmed text, man_q=acme.
        QTest::keyClicks(field, "acme ");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QCOMPARE(gets().last(),
                 QStringLiteral("doc=inv&op=generate&gen_period=2024-05&man_q=acme"));
        QWidget *warn = nullptr;
        QVERIFY(kWaitFor([&] {
            return (warn = find<QWidget>(QStringLiteral("md-man-code-missing-7"))) != nullptr;
        }));
        // Qt tooltips may interpret markup, so the text is expected in escaped form.
        QCOMPARE(warn->toolTip(), S::t("md_man_code_missing_tip").toHtmlEscaped());
        // Plants an id that is not on offer, to show that picking a customer clears the earlier
        // selection.
        view->setSelection({99});
        m_model["man_client"] = QJsonObject{{"name", "Sato"}};
        m_model["man_dns"] = QJsonArray{QJsonObject{{"id", 1}, {"number", "DN-1"}},
                                        QJsonObject{{"id", 2}, {"number", "DN-2"}},
                                        QJsonObject{{"id", 3}, {"number", "DN-3"}}};
        button(QStringLiteral("md-man-pick-7"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QCOMPARE(gets().last(),
                 QStringLiteral("doc=inv&op=generate&gen_period=2024-05&man_q=acme&man_client=7"));
        QVERIFY(view->selection().isEmpty());
        // The request count rises before the answer is drawn, so the checkboxes need a wait of
        // their own.
        QVERIFY(kWaitFor([&] { return find<QCheckBox>(QStringLiteral("md-man-dn-3")); }));

        // Nothing ticked: red, nothing sent.
        button(QStringLiteral("md-man-create"))->click();
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), S::t("md_man_select_first"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The preview has the same guard as the creation: with nothing ticked, neither a POST nor
        // a pdf_preview request goes out.
        button(QStringLiteral("md-man-preview"))->click();
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        QVERIFY(gets("pdf_preview").isEmpty());

        find<QCheckBox>(QStringLiteral("md-man-dn-3"))->click();
        find<QCheckBox>(QStringLiteral("md-man-dn-1"))->click();
        // The selection keeps the order of ticking, not that of the list. Ticking 3 and then 1
        // gives 3,1 here, in the preview query and in the creation body.
        QCOMPARE(view->selection(), (QList<qint64>{3, 1}));
        QVERIFY(!find<QCheckBox>(QStringLiteral("md-man-all"))->isChecked());
        button(QStringLiteral("md-man-preview"))->click();
        KPdfPreviewPage *preview = nullptr;
        // An empty name makes findChild match on type alone.
        QVERIFY(kWaitFor([&] { return (preview = find<KPdfPreviewPage>({})) != nullptr; }));
        QCOMPARE(preview->title(), S::t("md_man_preview"));
        QCOMPARE(gets("pdf_preview").last(),
                 QStringLiteral("doc=inv&op=pdf_preview&client_id=7&dn_ids=3,1"));
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kSettle());
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\",\"open\":5}"));
        button(QStringLiteral("md-man-create"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !view->isBusy(); }));
        QCOMPARE(posts().first(), QByteArray("{\"doc\":\"inv\",\"action\":\"generate_manual\","
                                             "\"client_id\":7,\"dn_ids\":[3,1]}"));

        // A reload that no longer offers note 1 drops it; all remaining ticked → select-all.
        m_model["man_dns"] = QJsonArray{QJsonObject{{"id", 3}, {"number", "DN-3"}}};
        view->reload();
        QVERIFY(kWaitFor([&] { return view->selection() == QList<qint64>{3}; }));
        QVERIFY(kWaitFor([&] {
            auto *all = find<QCheckBox>(QStringLiteral("md-man-all"));
            return all && all->isChecked();
        }));
    }

    // An empty result list alone must not bring up the "none" label; without a search there is
    // nothing to report.
    void noSearchShowsNothing()
    {
        pane();
        QVERIFY(!find<QLabel>(QStringLiteral("md-man-none")));
        QVERIFY(!find<QWidget>(QStringLiteral("md-man-results")));
        QVERIFY(!find<QWidget>(QStringLiteral("md-man-client")));
    }

    void refusedCreationReloads()
    {
        m_model["candidates"] = QJsonArray{candidate(99, 10)};
        MdGeneratePane *view = pane();
        m_env->server->on("POST", kPath, KScript::json(422, "{\"message\":\"権限がありません\"}"));
        // Taken before the click, so the wait below requires exactly one reload after the refusal.
        const int loads = gets().size();
        button(QStringLiteral("md-gen-create-99"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == loads + 1; }));
        QCOMPARE(m_env->snack(), S::t("md_fl_forbidden"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(kWaitFor([&] { return !view->isBusy(); }));
        QVERIFY(kSettle());
        // The reload offers the same candidate again, so its button must be back and usable for
        // another try.
        QVERIFY(button(QStringLiteral("md-gen-create-99"))->isPressable());
        QVERIFY(m_opened.isEmpty());
    }
};

// Supplies main with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstMdGeneratePane)
#include "tst_md_generate_pane.moc"
