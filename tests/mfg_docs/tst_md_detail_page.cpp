/*
 * Drives the detail page for invoices ("inv") and notes ("dn") in a test window against a scripted
 * local HTTP server, and checks what it shows, what it posts and how often it loads. The sample
 * documents sit in m_docs; the GET handler looks them up at request time, so a test can swap a
 * document and make the page reload it. A test opens a page through open(), presses its buttons by
 * object name, waits until the post is done, then compares the recorded requests. The page's
 * answer on closing, true if something changed, arrives through m_opened. A new environment means
 * a new server, so POST scripts have to be registered after the last makeEnv().
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_detail_blocks.h"
#include "screens/mfg_docs/md_detail_opener.h"
#include "screens/mfg_docs/md_detail_page.h"
#include "screens/mfg_docs/md_list_parts.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_screen.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/save_bytes.h"
#include "viewers/pdf_preview_page.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Loads, file downloads and posts share this one path. GETs are told apart by the "op" query
// value, posts by "action" in the body.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_docs_page.php");

// An invoice that can be edited and has three actions, each taking another route: office_review
// posts at once, returned asks for a reason (needs_reason), canceled asks for confirmation
// (danger). The notes mix cases on purpose: one has a date and two have none, and the addable ids
// are strings, "12" being a number and "x" not.
QJsonObject editableInvoice()
{
    return {
        {"id", 7},
        {"number", "S-0012-2405-003"},
        {"client", "Acme"},
        {"period_month", "2024-05"},
        {"closing_day", 20},
        {"status", "draft"},
        {"group", "creating"},
        {"editable", true},
        {"send_due", "2024-06-05"},
        {"remarks", ""},
        {"web_url", "https://acme.brisel.test/modules/fabricacao/invoices?open=7"},
        {"fields", QJsonObject{{"customer_code", "C-12"},
                               {"issue_date", "2024-05-31"},
                               {"due_date", "2024-06-30"},
                               {"send_method", "portal"},
                               {"dn_count", 3}}},
        {"totals", QJsonObject{{"subtotal", 30000},
                               {"tax_rate", 10},
                               {"tax", 3000},
                               {"adjustment", 0},
                               {"adjustment_input", ""},
                               {"total", 33000}}},
        {"dns", QJsonArray{QJsonObject{{"id", 101},
                                       {"number", "DN-0101"},
                                       {"date", "2024-05-02"},
                                       {"total", 10000}},
                           QJsonObject{{"id", 103}, {"number", "DN-0103"}, {"total", 9000}},
                           QJsonObject{{"id", 104}, {"number", "DN-0104"}, {"total", 11000}}}},
        {"addable_dns",
         QJsonArray{QJsonObject{{"id", "12"},
                                {"number", "DN-0102"},
                                {"date", "2024-05-10"},
                                {"total", 12000},
                                {"from_invoice", "S-0012-2404-002"}},
                    QJsonObject{{"id", "x"}, {"number", "DN-0105"}, {"total", 500}}}},
        {"items", QJsonArray{QJsonObject{{"date", "2024-05-02"},
                                         {"note_number", "DN-0101"},
                                         {"name", "Shaft"},
                                         {"qty", 2},
                                         {"price", 5000},
                                         {"amount", 10000}}}},
        {"actions",
         QJsonArray{QJsonObject{{"to", "office_review"}, {"tone", "primary"}},
                    QJsonObject{{"to", "returned"}, {"tone", "warning"}, {"needs_reason", true}},
                    QJsonObject{{"to", "canceled"}, {"tone", "danger"}}}},
    };
}

// An invoice that can no longer be edited. The totals include a negative adjustment with a note:
// 30000 + 3000 - 5000 = 28000. The returned reason is empty, the send method is a raw value, and
// the seals cover the states done, you and wait, with one label and seal text that have no
// translation.
QJsonObject sentInvoice()
{
    return {
        {"id", 8},
        {"number", "S-0012-2404-001"},
        {"client", "Acme"},
        {"period_month", "2024-04"},
        {"closing_day", "末日"},
        {"status", "sent"},
        {"group", "sent"},
        {"editable", false},
        {"remarks", "note"},
        {"customer_access", QJsonObject{{"state", "read"}, {"first_read_at", "2024-05-03"}}},
        {"last_returned", QJsonObject{{"reason", ""}}},
        {"fields", QJsonObject{{"send_method", "courier"}, {"issue_date", "2024-04-30"}}},
        {"totals", QJsonObject{{"subtotal", 30000},
                               {"tax_rate", 10},
                               {"tax", 3000},
                               {"adjustment", -5000},
                               {"adjustment_note", "round"},
                               {"total", 28000}}},
        {"dns", QJsonArray{QJsonObject{{"id", 101}, {"number", "DN-0101"}, {"total", 10000}}}},
        {"hanko",
         QJsonArray{QJsonObject{{"state", "done"}, {"label", "作成"}, {"seal", "済"}},
                    QJsonObject{{"state", "you"}, {"label", "社長確認"}, {"at", "あなたの番です"}},
                    QJsonObject{{"state", "wait"}, {"label", "送信"}},
                    QJsonObject{{"state", "done"}, {"label", "経理"}, {"seal", "承認"}}}},
    };
}

// A delivery note whose quantity and price are strings, not numbers. Its "returned" action has no
// needs_reason, so unlike the invoice's it posts without asking.
QJsonObject note21()
{
    return {{"id", 21},
            {"code", "DN-2024-0021"},
            {"client", "Acme"},
            {"status", "editing"},
            {"group", "creating"},
            {"items", QJsonArray{QJsonObject{{"name", "Shaft"}, {"qty", "2"}, {"price", "10"}}}},
            {"actions", QJsonArray{QJsonObject{{"to", "review"}, {"tone", "primary"}},
                                   QJsonObject{{"to", "deleted"}, {"tone", "danger"}},
                                   QJsonObject{{"to", "returned"}, {"tone", "warning"}}}}};
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Each opening has its own result: a page of an earlier test may still answer later.
QCoro::Task<void> capture(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> out)
{
    // The result is written only once the page has closed. Both parameters live in the coroutine
    // frame, so the holder stays valid even after the test has moved on to a new one.
    const bool result = co_await std::move(task);
    *out = result;
}

} // namespace

class TstMdDetailPage : public QObject {
    Q_OBJECT
private:
    // Owns the window, the navigator and the server. Replacing it makes widget pointers from the
    // earlier environment invalid.
    std::unique_ptr<KScreenTestEnv> m_env;
    QHash<QString, QJsonObject> m_docs; // "inv:7" → detail
    // Empty while the page is open, then the answer it closed with. open() swaps in a new holder.
    std::shared_ptr<std::optional<bool>> m_opened = std::make_shared<std::optional<bool>>();
    // Refers into the current holder, so take it anew after each open() and don't keep the
    // reference.
    std::optional<bool> &m_result() { return *m_opened; }
    // File names offered to the save chooser, in order.
    QStringList m_offered;

    // Builds a fresh window and server in the given size and language. With serve false no GET
    // handler is registered, for tests that need to script the loads themselves.
    void makeEnv(QSize size = QSize(420, 860), const char *lang = "en", bool serve = true)
    {
        // Destroys the old environment before the new one is built; the assignment alone would
        // construct the second while the first was still alive.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, lang);
        if (!serve)
            return;
        // Reads m_docs when the request arrives, not when the handler is set, so a document
        // replaced later is what the next reload gets. Posts don't change m_docs, so a reload
        // after a save brings back the original values.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            const QString op = request.queryValue("op");
            if (op == u"pdf")
                return KScript::raw(200, "application/pdf",
                                    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                    "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                                    "trailer<</Root 1 0 R>>\n%%EOF\n");
            if (op == u"xlsx")
                return KScript::raw(200, "application/octet-stream", "PK-bytes");
            // The key has the form of m_docs: doc=inv and id=7 give "inv:7".
            const QString k = request.queryValue("doc") + u':' + request.queryValue("id");
            // An unknown document answers 404, so a wrong kind or id shows up as a load that never
            // completes.
            if (!m_docs.contains(k))
                return KScript::json(404, "{\"message\":\"見つかりません\"}");
            return KScript::json(200, compact(m_docs.value(k)));
        });
    }
    // The queries of the GETs so far, oldest first. Lists, details and downloads are all counted,
    // so tests compare the size before and after a step to see whether it caused a load.
    [[nodiscard]] QStringList gets() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "GET")
                out << KScreenTestEnv::ownQuery(request);
        }
        return out;
    }
    // The raw bodies of the posts so far. Comparing them as bytes checks the order of the keys and
    // the JSON types too, such as "-500" as a string.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out << request.body;
        }
        return out;
    }
    // Gives the first match at any depth, or null. A default-constructed name matches on the type
    // alone, which is how the date picker and the PDF preview are found.
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Opens a document and waits until its page exists and holds loaded data. It does not wait for
    // the page to close; that answer comes later through m_result(). If the wait runs out, the
    // return value is whatever was found last, possibly null, so check it before use.
    MdDetailPage *open(const char *kind, qint64 id, bool wide = false)
    {
        // A new holder for each opening: the coroutine of an earlier page keeps writing to its
        // own.
        m_opened = std::make_shared<std::optional<bool>>();
        // Detached because the task finishes only when the page closes; awaiting it here would
        // block the test before it could press anything.
        kDetach(
            capture(mdShowDetail(m_env->navigator->pageAt(0), QString::fromLatin1(kind), id, wide),
                    m_opened),
            QStringLiteral("test"));
        MdDetailPage *page = nullptr;
        kWaitFor([&] {
            page = find<MdDetailPage>(QStringLiteral("MdDetailPage"));
            return page && page->page().has_value();
        });
        return page;
    }
    // Waits for the confirm dialog and presses OK or cancel. Returns false if no dialog appears,
    // so wrapping the call in QVERIFY also checks that the question was asked.
    bool answerConfirm(bool yes, QString *message = nullptr, QColor *fill = nullptr)
    {
        QPushButton *button = nullptr;
        if (!kWaitFor([&] {
                button = find<QPushButton>(QStringLiteral("confirm-ok"));
                return button && button->isVisible();
            }))
            return false;
        // Text and colour are read before the click, since the dialog may be gone afterwards. The
        // colour is that of the OK button, even when the answer is no.
        if (message)
            *message = find<QLabel>(QStringLiteral("confirm-message"))->text();
        if (fill)
            *fill = button->property("fill").value<QColor>();
        if (!yes)
            button = find<QPushButton>(QStringLiteral("confirm-cancel"));
        button->click();
        return true;
    }
    MdButton *button(const QString &name) const { return find<MdButton>(name); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so changes to m_docs in one
    // test don't reach the next. Tests that need another size, language or handler call makeEnv()
    // again themselves.
    void init()
    {
        makeEnv();
        m_docs.clear();
        m_docs.insert("inv:7", editableInvoice());
        m_docs.insert("inv:8", sentInvoice());
        m_docs.insert("dn:21", note21());
        m_offered.clear();
        // Replaces the file dialog, which would otherwise wait for a user: the offered name is
        // noted and an empty target is returned.
        kSetSaveTargetChooser([this](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            m_offered.append(name);
            co_return QString();
        });
    }
    // Runs after each test, failed ones included. The chooser is set globally and captures this
    // object, so it is taken out here.
    void cleanup()
    {
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    // The pure helper functions, checked without opening a page.
    void rules()
    {
        QCOMPARE(mddetail::excelName("S-0012-2405-003"), QStringLiteral("S-0012-2405-003.xlsx"));
        // The slash and the space each become a dash; a slash would otherwise be read as a folder
        // separator.
        QCOMPARE(mddetail::excelName("A/B 1"), QStringLiteral("A-B-1.xlsx"));
        // The grid switches at exactly 420: one column at 419, all three at 420.
        QCOMPARE(mddetail::gridColumns(419, 3), 1);
        QCOMPARE(mddetail::gridColumns(420, 3), 3);
        // Three cells share what two 16 pixel gaps leave: (420 - 2 * 16) / 3 = 129.33. With one
        // column the cell takes the full width.
        QVERIFY(qAbs(mddetail::gridCellWidth(420, 3) - 129.333) < 0.01);
        QCOMPARE(mddetail::gridCellWidth(419, 3), 419.0);
        // One letter plus a character outside the basic plane, which takes two UTF-16 units, so
        // the length is 3. Cutting at 2 would leave half a surrogate pair; clip() drops the whole
        // character instead.
        const QString pair = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600");
        QCOMPARE(mddetail::clip(pair, 2), QStringLiteral("a"));
        QCOMPARE(mddetail::clip(pair, 3), pair);
        // Invoices and notes have their own panel width while the window has room; in a 700 wide
        // window the invoice panel shrinks to 672.
        QCOMPARE(mdPanelWidth("inv", 1000), 820);
        QCOMPARE(mdPanelWidth("dn", 1000), 760);
        QCOMPARE(mdPanelWidth("inv", 700), 672);
        S::setLang("en");
        // A label without a translation passes through unchanged, while a known one follows the
        // current language, which is why it is set just before.
        QCOMPARE(mddetail::sealLabel("経理"), QStringLiteral("経理"));
        QCOMPARE(mddetail::sealLabel("作成"), QStringLiteral("Created"));
        QCOMPARE(mddetail::sealAt("あなたの番です"), QStringLiteral("Your turn"));
    }

    // The closing day can arrive as a number or as text, hence the QJsonValue column. The
    // month-end word gets its own phrase, and an empty value still yields a line, with nothing
    // where the day would be.
    void customerLine_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QJsonValue>("closing");
        QTest::addColumn<QString>("line");
        QTest::newRow("en") << "en" << QJsonValue(20) << "Acme — 2024-05 (closes on the 20)";
        QTest::newRow("jp") << "jp" << QJsonValue(20) << "Acme — 2024-05（締日20）";
        QTest::newRow("month end")
            << "en" << QJsonValue("末日") << "Acme — 2024-05 (closes at month end)";
        QTest::newRow("empty") << "en" << QJsonValue("") << "Acme — 2024-05 (closes on the )";
    }
    void customerLine()
    {
        QFETCH(QString, lang);
        QFETCH(QJsonValue, closing);
        QFETCH(QString, line);
        QJsonObject data{{"client", "Acme"}, {"period_month", "2024-05"}, {"closing_day", closing}};
        // Goes through text and the parser, as a server answer does, so number and string closing
        // days reach fromJson() as they would from a real load.
        const kjson::Object object = kjson::parse(compact(data)).value().as_object();
        QCOMPARE(mddetail::customerLine(MdDocumentPage::fromJson(object), lang), line);
    }

    // Covers the two ways a document is shown, panel and pushed page, and the three ways of
    // closing tried here: scrim, Escape and back. Each has to deliver the changed flag.
    void opensAsPanelOrPage()
    {
        makeEnv(QSize(1000, 800));
        m_docs.insert("inv:7", editableInvoice());
        m_docs.insert("dn:21", note21());
        MdDetailPage *page = open("inv", 7, true);
        QVERIFY(page);
        QVERIFY(page->isPanel());
        // The whole list is compared, so this also proves that opening loads the document just
        // once.
        QCOMPARE(gets(), QStringList{"doc=inv&op=detail&id=7&reopen_canceled=1"});
        QWidget *panel = find<QWidget>(QStringLiteral("md-detail-panel"));
        QVERIFY(panel);
        QVERIFY(kWaitFor([&] { return panel->width() == 820; }));
        QCOMPARE(find<QLabel>(QStringLiteral("md-head-title"))->text(),
                 QStringLiteral("S-0012-2405-003"));
        QCOMPARE(find<QLabel>(QStringLiteral("md-head-subtitle"))->text(),
                 QStringLiteral("Acme — 2024-05 (closes on the 20)"));
        QCOMPARE(find<QLabel>(QStringLiteral("md-head-send-due"))->text(),
                 QStringLiteral("Scheduled send: 2024-06-05"));
        // The scrim closes it with "nothing changed".
        QWidget *scrim = find<QWidget>(QStringLiteral("md-detail-scrim"));
        QVERIFY(scrim);
        QCOMPARE(scrim->accessibleName(), QStringLiteral("close"));
        // Without a point, mouseClick aims at the middle of the widget. The panel takes 820 of the
        // 1000 pixels, so wherever it sits it covers the middle column; hence a point near the
        // corner.
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(kWaitFor([&] { return m_result().has_value(); }));
        QCOMPARE(*m_result(), false);

        // A note: 760 wide; Esc after a successful action answers true.
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        page = open("dn", 21, true);
        // Polls for the new width, since right after opening the lookup by name could still give
        // the invoice's panel of 820.
        QVERIFY(kWaitFor([&] {
            QWidget *p = find<QWidget>(QStringLiteral("md-detail-panel"));
            return p && p->width() == 760;
        }));
        button(QStringLiteral("md-to-returned"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // A note sends only the transition; the header fields that an invoice adds to its
        // transitions are absent.
        QCOMPARE(posts().first(),
                 QByteArray("{\"doc\":\"dn\",\"id\":21,\"action\":\"transition\",\"to\":"
                            "\"returned\"}"));
        // Escape is pressed only once the action is over, so the page closes with its outcome
        // already recorded.
        QVERIFY(kWaitFor([&] { return !page->isBusy(); }));
        QTest::keyClick(page, Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return m_result().has_value(); }));
        QCOMPARE(*m_result(), true);

        // Narrow: a pushed page, whose back answers the flag too.
        makeEnv(QSize(700, 800));
        m_docs.insert("inv:7", editableInvoice());
        page = open("inv", 7, false);
        QVERIFY(page);
        QVERIFY(!page->isPanel());
        QCOMPARE(m_env->navigator->top(), page);
        // Nothing was posted on this page, so going back answers false, as the scrim did.
        m_env->navigator->back();
        QVERIFY(kWaitFor([&] { return m_result().has_value(); }));
        QCOMPARE(*m_result(), false);
    }

    // The list uses the page's answer to decide whether to load again: closing an untouched page
    // leaves it alone, closing after a post refreshes it.
    void listReloadsOnlyAfterAPost()
    {
        makeEnv(QSize(1000, 800), "en", false);
        m_docs.insert("inv:7", editableInvoice());
        const QJsonObject list{
            {"can_edit", true},
            {"rows", QJsonArray{QJsonObject{{"id", 7}, {"number", "S-0012-2405-003"}}}}};
        // The shared handler knows no op=list, so this test brings its own. Anything that isn't a
        // list request gets invoice 7, whatever its id.
        m_env->server->on("GET", kPath, [this, list](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"list")
                return KScript::json(200, compact(list));
            return KScript::json(200, compact(m_docs.value("inv:7")));
        });
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"保存しました\"}"));
        MfgDocsArgs args;
        args.kind = "inv";
        auto *screen = new MfgDocsScreen(args);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // Counts list loads only; the detail loads go to the same path and would distort a plain
        // gets().size().
        const auto lists = [this] {
            const QStringList all = gets();
            return int(std::count_if(all.begin(), all.end(), [](const QString &q) {
                return q.contains(QLatin1String("op=list"));
            }));
        };
        kDetach(screen->openDetail(7), QStringLiteral("test"));
        MdDetailPage *page = nullptr;
        QVERIFY(kWaitFor([&] {
            page = find<MdDetailPage>(QStringLiteral("MdDetailPage"));
            return page && page->page().has_value();
        }));
        page->closePage();
        // Gives an unwanted reload time to reach the server; without it the count below would pass
        // too early.
        QVERIFY(kSettle());
        QCOMPARE(lists(), 1);
        kDetach(screen->openDetail(7), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] {
            page = find<MdDetailPage>(QStringLiteral("MdDetailPage"));
            return page && page->page().has_value();
        }));
        // Saves without editing anything. A successful post is what counts as a change, not a
        // difference in the fields.
        button(QStringLiteral("md-save"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        // The server's message is Japanese; the page shows its translation in the current
        // language.
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        page->closePage();
        QVERIFY(kWaitFor([&] { return lists() == 2; }));
    }

    // Edits the due date, the adjustment and the remarks, then checks the exact body. Untouched
    // fields, here the issue date and the send method, are sent along with their loaded values.
    void saveSendsTheEditedHeader()
    {
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"保存しました\"}"));
        MdDetailPage *page = open("inv", 7);
        QVERIFY(page);
        // The due date through the picker.
        qobject_cast<QAbstractButton *>(find<QWidget>(QStringLiteral("md-date-due_date")))->click();
        KDatePicker *picker = nullptr;
        QVERIFY(kWaitFor([&] { return (picker = find<KDatePicker>({})) != nullptr; }));
        // Selecting a day alone changes nothing on the page; accept() hands it over. March 5 also
        // shows the zero padding: "2024-03-05" is kept and sent, "2024/03/05" is displayed.
        picker->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2024, 3, 5));
        picker->accept();
        QVERIFY(kWaitFor([&] { return page->date("due_date") == "2024-03-05"; }));
        QCOMPARE(find<QWidget>(QStringLiteral("md-date-due_date"))
                     ->findChild<QLabel *>(QStringLiteral("md-date-text"))
                     ->text(),
                 QStringLiteral("2024/03/05"));
        // The amount and its note are trimmed before sending, the remarks are not: " -500 "
        // becomes "-500", but " note " keeps its spaces. The amount travels as a string.
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("md-adjust-amount")), " -500 ");
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("md-adjust-note")), " discount ");
        find<QPlainTextEdit>(QStringLiteral("md-remarks"))->setPlainText(" note ");
        const int before = gets().size();
        button(QStringLiteral("md-save"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        QCOMPARE(posts().first(),
                 QByteArray("{\"doc\":\"inv\",\"id\":7,\"action\":\"save_detail\",\"issue_date\":"
                            "\"2024-05-31\",\"due_date\":\"2024-03-05\",\"send_method\":"
                            "\"portal\",\"adjustment_amount\":\"-500\",\"adjustment_note\":"
                            "\"discount\",\"remarks\":\" note \"}"));
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // A save is followed by exactly one reload of the invoice.
        QCOMPARE(gets().size(), before + 1);
        QVERIFY(page->isChanged());
    }

    // A send method the box doesn't know must not be lost or replaced by another on saving. It is
    // added as an extra entry and shown as its raw value.
    void unknownSendMethodIsShownAndSaved()
    {
        QJsonObject invoice = editableInvoice();
        QJsonObject fields = invoice["fields"].toObject();
        fields["send_method"] = "courier";
        // toObject() gives a copy, so the changed fields have to be put back into the invoice, and
        // the invoice into m_docs before the page loads it.
        invoice["fields"] = fields;
        m_docs.insert("inv:7", invoice);
        m_env->server->on("POST", kPath, KScript::json(200, "{}"));
        MdDetailPage *page = open("inv", 7);
        auto *box = find<QComboBox>(QStringLiteral("md-send-method"));
        QVERIFY(box);
        QCOMPARE(box->currentText(), QStringLiteral("courier"));
        // The extra entry is included in the five.
        QCOMPARE(box->count(), 5);
        button(QStringLiteral("md-save"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        QVERIFY(posts().first().contains("\"send_method\":\"courier\""));
        // Looked up again, because the reload after the save may have rebuilt the widgets and left
        // the old pointer dangling.
        box = find<QComboBox>(QStringLiteral("md-send-method"));
        // findData() searches the stored value, not the translated label.
        box->setCurrentIndex(box->findData("fax"));
        QCOMPARE(page->sendMethod(), QStringLiteral("fax"));
    }

    // The routes an action can take before it posts: straight away, after a reason, or after a
    // confirmation. One POST script answers all four posts of this test.
    void transitions()
    {
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        MdDetailPage *page = open("inv", 7);
        // The header fields that go with each transition of an editable invoice. It starts with a
        // comma and ends with the closing brace, so it can be appended to any beginning of a body.
        const QByteArray header = ",\"issue_date\":\"2024-05-31\",\"due_date\":\"2024-06-30\","
                                  "\"send_method\":\"portal\",\"adjustment_amount\":\"\","
                                  "\"adjustment_note\":\"\",\"remarks\":\"\"}";
        button(QStringLiteral("md-to-office_review"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        QVERIFY(!find<QWidget>(QStringLiteral("confirm-dialog")));
        QCOMPARE(posts()[0], "{\"doc\":\"inv\",\"id\":7,\"action\":\"transition\",\"to\":"
                             "\"office_review\"" +
                                 header);

        // A return asks for its reason only.
        button(QStringLiteral("md-to-returned"))->click();
        QPlainTextEdit *reason = nullptr;
        QVERIFY(kWaitFor([&] {
            return (reason = find<QPlainTextEdit>(QStringLiteral("md-return-reason"))) != nullptr;
        }));
        auto *dialog = find<mdblocks::ReturnReasonDialog>(QStringLiteral("md-return-dialog"));
        // A reason of spaces counts as empty: the dialog stays open with its error and nothing is
        // posted.
        reason->setPlainText("   ");
        button(QStringLiteral("md-return-submit"))->click();
        QVERIFY(dialog->showsError());
        QCOMPARE(find<QLabel>(QStringLiteral("md-return-error"))->text(),
                 QStringLiteral("Please enter the reason for returning"));
        // Waits before counting, so that a post sent by mistake would have arrived.
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 1);
        // The field itself cuts the text: 600 characters go in, 500 remain.
        reason->setPlainText(QString(600, u'a'));
        QCOMPARE(reason->toPlainText().size(), 500);
        // Changing the text clears the error at once, before submitting again. The reason is sent
        // trimmed, "  late  " as "late".
        reason->setPlainText("  late  ");
        QVERIFY(!dialog->showsError());
        button(QStringLiteral("md-return-submit"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !page->isBusy(); }));
        QCOMPARE(posts()[1], "{\"doc\":\"inv\",\"id\":7,\"action\":\"transition\",\"to\":"
                             "\"returned\",\"reason\":\"late\"" +
                                 header);

        // Cancel asks as a danger; declining sends nothing.
        button(QStringLiteral("md-to-canceled"))->click();
        QString message;
        QColor fill;
        QVERIFY(answerConfirm(false, &message, &fill));
        QCOMPARE(message, QStringLiteral("Are you sure?"));
        QCOMPARE(fill, QColor(0xDC, 0x35, 0x45));
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 2);

        // A note: delete asks with its own text; a return without reason posts at once.
        page->closePage();
        // Lets the invoice page go away first; open() looks a page up by class name and could
        // otherwise return the old one.
        QVERIFY(kSettle());
        page = open("dn", 21);
        button(QStringLiteral("md-to-deleted"))->click();
        QVERIFY(answerConfirm(true, &message, &fill));
        QVERIFY(message.startsWith(QStringLiteral("Delete this delivery note?")));
        QCOMPARE(fill, QColor(0xDC, 0x35, 0x45));
        // Deleting a note goes through a normal transition, after which the page stays open. That
        // is why another button can be pressed below.
        QVERIFY(kWaitFor([&] { return posts().size() == 3 && !page->isBusy(); }));
        button(QStringLiteral("md-to-returned"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 4; }));
        QCOMPARE(posts()[3],
                 QByteArray("{\"doc\":\"dn\",\"id\":21,\"action\":\"transition\",\"to\":"
                            "\"returned\"}"));
    }

    // Linked notes of an invoice: the choice of notes to add, removing one, and opening one on
    // top.
    void invoiceNotes()
    {
        m_env->server->on("POST", kPath,
                          KScript::json(200, "{\"message\":\"納品書を除外しました\"}"));
        MdDetailPage *page = open("inv", 7);
        auto *pick = find<QComboBox>(QStringLiteral("md-add-dn-pick"));
        QVERIFY(pick);
        // The entry gives number, date and amount, plus the invoice the note would be taken from.
        // A missing date becomes a dash.
        QCOMPARE(pick->itemText(0),
                 QStringLiteral("DN-0102（2024/05/10 / ¥12,000） ← moved from S-0012-2404-002"));
        QCOMPARE(pick->itemText(1), QStringLiteral("DN-0105（— / ¥500）"));
        // The id "12" is converted to a number. The second entry's "x" can't be, and gives 0,
        // meaning no usable choice.
        QCOMPARE(page->chosenDn(), 12);
        pick->setCurrentIndex(1);
        QCOMPARE(page->chosenDn(), 0);
        // The header and remove controls of an editable invoice.
        QCOMPARE(find<QWidget>(QStringLiteral("md-dns-head"))->layout()->count(), 4);
        button(QStringLiteral("md-dn-unlink-101"))->click();
        QString message;
        QColor fill;
        QVERIFY(answerConfirm(true, &message, &fill));
        QCOMPARE(message, QStringLiteral("Remove this delivery note from the invoice?"));
        QCOMPARE(fill, QColor(0xDC, 0x35, 0x45));
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        // Removing a note sends only its id; typed header values are not part of this post.
        QCOMPARE(posts().first(), QByteArray("{\"doc\":\"inv\",\"id\":7,\"action\":\"unlink_dn\","
                                             "\"dn_id\":101}"));
        // A note's number opens that note over the invoice; the invoice is not reloaded.
        m_env->recordScreens();
        const int before = gets().size();
        auto *link = find<QWidget>(QStringLiteral("md-dn-open-103"));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("MdDetailPage"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "id"), 103);
        QCOMPARE(kjson::str(m_env->made.first().values, "kind"), QStringLiteral("dn"));
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // gets() counts each GET on the path, so an equal size means that coming back from the
        // note did not reload the invoice.
        QCOMPARE(gets().size(), before);
    }

    // An action on a note reloads the invoice, but the reload must not wipe header edits that
    // haven't been saved. Only a save lets the server's values take over again.
    void typedHeaderOutlivesANoteActionUntilSaved()
    {
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        MdDetailPage *page = open("inv", 7);
        QVERIFY(page);
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("md-adjust-amount")), "-500");
        find<QPlainTextEdit>(QStringLiteral("md-remarks"))->setPlainText("call first");
        auto *box = find<QComboBox>(QStringLiteral("md-send-method"));
        box->setCurrentIndex(box->findData("fax"));
        // Unlinking a note reloads the invoice; what was typed stays on screen and in the next
        // save.
        const int before = gets().size();
        button(QStringLiteral("md-dn-unlink-101"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        // Proves that the reload really took place; otherwise the typed text would still be there
        // simply because nothing had been refreshed.
        QCOMPARE(gets().size(), before + 1);
        QCOMPARE(find<QLineEdit>(QStringLiteral("md-adjust-amount"))->text(),
                 QStringLiteral("-500"));
        QCOMPARE(find<QPlainTextEdit>(QStringLiteral("md-remarks"))->toPlainText(),
                 QStringLiteral("call first"));
        QCOMPARE(find<QComboBox>(QStringLiteral("md-send-method"))->currentData().toString(),
                 QStringLiteral("fax"));
        button(QStringLiteral("md-save"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !page->isBusy(); }));
        QVERIFY(posts()[1].contains("\"send_method\":\"fax\",\"adjustment_amount\":\"-500\""));
        QVERIFY(posts()[1].contains("\"remarks\":\"call first\""));
        // Saved: the reload shows the server's values again.
        QCOMPARE(find<QLineEdit>(QStringLiteral("md-adjust-amount"))->text(), QString());
        QCOMPARE(page->sendMethod(), QStringLiteral("portal"));
    }

    // What the page does with an answer: "open" switches to another document, a plain success
    // reloads, an error keeps everything, and a delete closes the page.
    void answersSwitchCloseOrFail()
    {
        // The stored body still says id 21, so the 43 checked below comes from the answer's "open"
        // value and not from the loaded document.
        m_docs.insert("dn:43", note21());
        // Scripts for the same path are used up in the order they are added, one per post. The
        // order here has to match the posts below: switch, reload, failure, delete.
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\",\"open\":43}"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        m_env->server->on("POST", kPath, KScript::json(422, "{\"message\":\"見つかりません\"}"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        MdDetailPage *page = open("dn", 21);
        button(QStringLiteral("md-to-review"))->click();
        QVERIFY(kWaitFor([&] { return page->id() == 43 && !page->isBusy(); }));
        QCOMPARE(gets().last(), QStringLiteral("doc=dn&op=detail&id=43&reopen_canceled=1"));

        // A failure: red, nothing reloaded, buttons usable again.
        const int before = gets().size();
        kjson::Object body;
        body["action"] = "save_detail";
        kDetach(page->post(body), QStringLiteral("test")); // answered by the second script
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !page->isBusy(); }));
        // The success reloads once. The failed post that follows must leave the count at this
        // value.
        QVERIFY(kWaitFor([&] { return gets().size() == before + 1; }));
        kDetach(page->post(body), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return posts().size() == 3 && !page->isBusy(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QStringLiteral("Not found"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(gets().size(), before + 1);
        // The failure must also end the busy state, or the page could not be used again.
        QVERIFY(button(QStringLiteral("md-to-review"))->isPressable());

        // Deleting closes the page with true and loads nothing.
        kjson::Object deleting;
        // The last answer is an ordinary success, so it is the action name in the request that
        // makes the page close instead of reload.
        deleting["action"] = "delete_invoice";
        const int loads = gets().size();
        kDetach(page->post(deleting), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_result().has_value(); }));
        QCOMPARE(*m_result(), true);
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), loads);
    }

    // An answer for a document the page has already left must not overwrite the current one. The
    // test forces the order: the load of 21 starts, the page switches to 43, then 21 answers.
    void staleAnswerIsDropped()
    {
        // The first load of note 21 is held; the action's switch to 43 wins.
        makeEnv(QSize(420, 860), "en", false);
        bool hold = true;
        // Keeps the unanswered exchange alive, so that it can be answered long after the handler
        // has returned.
        std::shared_ptr<KLocalHttpExchange> held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            const QString id = exchange->request().queryValue("id");
            if (hold && id == u"21") {
                held = exchange;
                return;
            }
            QJsonObject doc = note21();
            // Puts the requested id into the code, so the title tells which answer is on screen.
            doc["code"] = "DN-" + id;
            exchange->respond(200, {{"Content-Type", "application/json"}}, compact(doc));
        });
        m_env->server->on("POST", kPath, KScript::json(200, "{\"open\":43}"));
        // Built directly, since open() waits for a loaded page and this load is being held.
        auto *page = new MdDetailPage("dn", 21, false);
        m_env->navigator->push(page);
        // The first load has to be on its way before the action starts; otherwise there would be
        // no late answer to drop.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        hold = false;
        kjson::Object body;
        body["action"] = "transition";
        kDetach(page->post(body), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return page->id() == 43 && page->page().has_value(); }));
        // The late answer carries the code DN-2024-0021; had it been accepted, the title would
        // change from DN-43.
        held->respond(200, {{"Content-Type", "application/json"}}, compact(note21()));
        QVERIFY(kSettle());
        QCOMPARE(find<QLabel>(QStringLiteral("md-head-title"))->text(), QStringLiteral("DN-43"));
    }

    // Without editing rights the page shows text in place of input fields and no remove buttons.
    // Totals, access information and seals are checked here as well.
    void readOnlyInvoice()
    {
        makeEnv(QSize(420, 860), "en");
        m_docs.insert("inv:8", sentInvoice());
        open("inv", 8);
        QCOMPARE(find<QWidget>(QStringLiteral("md-dns-head"))->layout()->count(), 3);
        QVERIFY(!find<QWidget>(QStringLiteral("md-dn-unlink-101")));
        QCOMPARE(find<QLabel>(QStringLiteral("md-send-method-text"))->text(),
                 QStringLiteral("courier"));
        QCOMPARE(find<QLabel>(QStringLiteral("md-head-subtitle"))->text(),
                 QStringLiteral("Acme — 2024-04 (closes at month end)"));
        QStringList captions;
        QStringList values;
        // Total rows are recognised by their mdCaption property, as findChildren() also returns
        // the widgets nested inside them. The order of the rows is part of the comparison.
        for (QWidget *row : find<QWidget>(QStringLiteral("md-totals"))->findChildren<QWidget *>()) {
            if (row->property("mdCaption").isValid()) {
                captions << row->property("mdCaption").toString();
                values << row->property("mdValue").toString();
            }
        }
        // The adjustment's note becomes part of its caption, and a negative amount has its minus
        // sign before the currency sign.
        QCOMPARE(captions, (QStringList{"Subtotal", "Tax (10%)", "Adjustment（round）", "Total"}));
        QCOMPARE(values, (QStringList{"¥30,000", "¥3,000", "-¥5,000", "¥28,000"}));
        // The invoice was returned with an empty reason, and the page says so instead of leaving
        // the line blank.
        QCOMPARE(find<QLabel>(QStringLiteral("md-return-reason-text"))->text(),
                 QStringLiteral("(no reason given)"));
        QVERIFY(find<MdInvoiceAccess>(QStringLiteral("md-access")));
        // Seals.
        auto *done = find<mdblocks::SealCard>(QStringLiteral("md-seal-0"));
        // A known seal text is translated, here to "OK". The fourth card below shows both an
        // unknown role and an unknown seal text as they came.
        QCOMPARE(done->sealText(), QStringLiteral("OK"));
        QCOMPARE(done->frameColor(), QColor(0xB8, 0xE3, 0xCB));
        // The card of the current user stands out by red frame, glow and bold text.
        auto *you = find<mdblocks::SealCard>(QStringLiteral("md-seal-1"));
        QCOMPARE(you->frameColor(), QColor(0xDC, 0x26, 0x26));
        QVERIFY(you->glows());
        QCOMPARE(you->at(), QStringLiteral("Your turn"));
        QVERIFY(you->atBold());
        QCOMPARE(you->atColor(), QColor(0xB0, 0x2A, 0x37));
        auto *other = find<mdblocks::SealCard>(QStringLiteral("md-seal-3"));
        QCOMPARE(other->role(), QStringLiteral("経理"));
        QCOMPARE(other->sealText(), QStringLiteral("承認"));
        // Longer seal text is set no larger than 16 pixels.
        QVERIFY(other->sealTextPx() <= 16);

        // No adjustment line at 0; a draft shows no seals.
        QJsonObject zero = sentInvoice();
        QJsonObject totals = zero["totals"].toObject();
        totals["adjustment"] = 0;
        zero["totals"] = totals;
        // Only the status and the adjustment differ from before. The seals are still in the
        // document, so it is the draft status that hides them.
        zero["status"] = "draft";
        m_docs.insert("inv:8", zero);
        MdDetailPage *page = find<MdDetailPage>(QStringLiteral("MdDetailPage"));
        const int loads = gets().size();
        page->reload();
        // This only shows that the request has arrived; the wait after it lets the page take in
        // the answer and rebuild its rows.
        QVERIFY(kWaitFor([&] { return gets().size() == loads + 1; }));
        QVERIFY(kSettle());
        QStringList shown;
        for (QWidget *row : find<QWidget>(QStringLiteral("md-totals"))->findChildren<QWidget *>()) {
            if (row->property("mdCaption").isValid())
                shown << row->property("mdCaption").toString();
        }
        QCOMPARE(shown, (QStringList{"Subtotal", "Tax (10%)", "Total"}));
        QVERIFY(!find<QWidget>(QStringLiteral("md-hanko")));
    }

    // The heading follows the language the environment was built with, including the full-width
    // brackets of the Japanese form.
    void japaneseHeading()
    {
        makeEnv(QSize(420, 860), "jp");
        m_docs.insert("inv:7", editableInvoice());
        open("inv", 7);
        QCOMPARE(find<QLabel>(QStringLiteral("md-head-subtitle"))->text(),
                 QStringLiteral("Acme — 2024-05（締日20）"));
    }

    // The two downloads of an invoice whose number contains a slash and a space. The preview title
    // keeps the number as it is; the Excel file name is cleaned.
    void files()
    {
        QJsonObject odd = editableInvoice();
        odd["number"] = "A/B 1";
        m_docs.insert("inv:7", odd);
        MdDetailPage *page = open("inv", 7);
        QVERIFY(page);
        button(QStringLiteral("md-detail-pdf"))->click();
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor([&] { return (preview = find<KPdfPreviewPage>({})) != nullptr; }));
        QCOMPARE(preview->title(), QStringLiteral("A/B 1"));
        QCOMPARE(gets().last(), QStringLiteral("doc=inv&op=pdf&id=7"));
        // The preview is closed first, so that the next button is pressed on the detail page
        // itself.
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kSettle());
        button(QStringLiteral("md-detail-excel"))->click();
        QVERIFY(kWaitFor([&] { return !m_offered.isEmpty(); }));
        QCOMPARE(m_offered.first(), QStringLiteral("A-B-1.xlsx"));
        // The chooser has already been asked and the download is already in the log: the bytes are
        // requested before a target is chosen.
        QCOMPARE(gets().last(), QStringLiteral("doc=inv&op=xlsx&id=7"));
    }

    // Layout limits checked on real widgets, next to the plain arithmetic in rules().
    void widths()
    {
        // The grid: one per line below 420, three cells of (420 - 32) / 3 from 420.
        auto *host = new QWidget;
        QWidget *cells[3] = {new QWidget, new QWidget, new QWidget};
        QWidget *grid = mdblocks::grid({cells[0], cells[1], cells[2]}, 3);
        grid->setParent(host);
        grid->setGeometry(0, 0, 419, 300);
        // The host is never shown, so the layout has to be run by hand before positions can be
        // read.
        grid->layout()->activate();
        QCOMPARE(cells[1]->x(), 0);
        QVERIFY(cells[1]->y() > cells[0]->y());
        grid->setGeometry(0, 0, 420, 300);
        grid->layout()->setGeometry(QRect(0, 0, 420, 300));
        // The exact cell width of 129.33 is cut to 129; the second cell starts after one cell and
        // one gap, 129.33 + 16 = 145.33, so at 145.
        QCOMPARE(cells[0]->width(), 129);
        QCOMPARE(cells[1]->y(), cells[0]->y());
        QCOMPARE(cells[1]->x(), 145);
        // The grid is a child of the host and is deleted with it.
        delete host;

        // The items table scrolls sideways below 560.
        MdDetailPage *page = open("inv", 7);
        Q_UNUSED(page);
        auto *items = find<mdblocks::SideScroll>(QStringLiteral("md-items"));
        QVERIFY(items);
        // The height asked for at this width is used, so only the width decides about scrolling.
        // At 500 the table needs more height than at 600, where it no longer scrolls.
        items->resize(500, items->heightForWidth(500));
        QVERIFY(items->scrolls());
        QVERIFY(items->heightForWidth(500) > items->heightForWidth(600));
        items->resize(600, items->heightForWidth(600));
        QVERIFY(!items->scrolls());
    }
};

// Creates the application object and runs the private slots. The moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstMdDetailPage)
#include "tst_md_detail_page.moc"
