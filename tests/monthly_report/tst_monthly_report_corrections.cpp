/*
 * Drives the monthly report screen against a scripted local server and checks its correction
 * editors from the loaded answer to the request a save sends. A test builds its answer with
 * page(), which merges two fixtures and applies an edit, passes it to open(), and then works the
 * widgets it finds by object name. saved() clicks a save button, waits for the post and the
 * following load, and returns the posted body, which is compared byte for byte. Server, window and
 * navigator are new for each test row, while the file picker is shared and reset in init().
 * Prefill rounding and the block grid are checked by calling their functions directly.
 */
#include "local_day.h"
#include "multipart.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "screens/monthly_report/monthly_report_screen.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_layout.h"
#include "screens/monthly_report/mr_sections.h"
#include "screens/monthly_report/mr_state.h"
#include "screens/monthly_report/mr_table.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"
#include "viewers/pdf_preview_page.h"

#include <QAction>
#include <QBuffer>
#include <QCalendarWidget>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Edit = std::function<void(kjson::Object &)>;

// Loads, saves and document downloads share this address. The request method and the "op" query
// parameter tell them apart, which is what loads() and posts() count by.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/monthly_report_page.php");

kjson::Object parsed(const QByteArray &json)
{
    // A text that does not parse leaves the optional empty. It is passed on as a null pointer, so
    // the empty optional is not dereferenced.
    const std::optional<kjson::Value> value = kjson::parse(json);
    return kjson::object(value ? &*value : nullptr);
}

/// The report fixture with the correction blocks (March, open, an editor), `edit` applied.
QByteArray page(const Edit &edit = {})
{
    kjson::Object object = kFixtureJson(QStringLiteral("monthly_report/report.json")).as_object();
    const kjson::Object blocks =
        kFixtureJson(QStringLiteral("monthly_report/corrections.json")).as_object();
    // Members of the second fixture replace those of the same name in the first. The edit runs
    // after this merge, so it can change or erase members that came from either one.
    for (const auto &member : blocks)
        object[member.key()] = member.value();
    if (edit)
        edit(object);
    return kjson::serialize(kjson::Value(std::move(object)));
}

// Returns a reference into the page itself, so assigning through it changes the answer that page()
// is about to serialize. The key has to hold an object, because as_object() is applied to it
// directly.
kjson::Object &block(kjson::Object &page, std::string_view key)
{
    return page[key].as_object();
}

QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // Painter and writer live in their own scope because the end of the PDF is written when
        // painting finishes. Reading the buffer before both are destroyed would give an incomplete
        // document. They are destroyed in reverse order, the painter first, as a painter must not
        // outlive its device.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(200, 200, QStringLiteral("Document"));
    }
    return buffer.data();
}

/// Hands back the files a test chose (none: cancelled).
class FixedPicker final : public KFilePicker {
public:
    QStringList files;
    int asked = 0;
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        // Counted even when the answer is an empty list, so a test can wait for a cancelled pick
        // to have happened before it checks that nothing was posted.
        ++asked;
        filters = options.filters;
        co_return files;
    }
    QStringList filters;
};

// Gives null when no descendant of that type has the name. Tests use that result to prove that a
// panel or button was not built, so a misspelt name in such a check would pass unnoticed.
template <typename T>
T *child(QWidget *in, const QString &name)
{
    return in->findChild<T *>(name);
}

// Adds the prefix the input fields carry: edit(screen, "tg_eng") looks for "mr-f-tg_eng". The
// result is null when the field is absent, for instance while its section is folded.
QLineEdit *edit(QWidget *in, const QString &name)
{
    return in->findChild<QLineEdit *>(QStringLiteral("mr-f-") + name);
}

void type(QLineEdit *field, const QString &text)
{
    // Selecting everything first makes insert() replace the old text instead of adding to it. With
    // an empty text this clears the field, which the target test uses for "tg_fab".
    field->selectAll();
    field->insert(text);
    // textEdited is the signal for typing by the user, as opposed to text set by the program.
    // Emitting it here hands the finished text to whatever listens for such edits.
    Q_EMIT field->textEdited(field->text());
}

} // namespace

/// The monthly report's corrections: department targets, labour allocation, cash flow,
/// expenses, documents and personnel costs.
class TstMonthlyReportCorrections : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Registered by plain pointer in init() and taken out again in cleanup(). As a member it
    // outlives every screen that may ask it for files.
    FixedPicker m_picker;
    QTemporaryDir m_dir;

    MonthlyReportScreen *open(const QByteArray &answer)
    {
        // Both answers are scripted before the screen is pushed, so its first load already finds
        // one. The GET answer stays the same after a save, which means a reload brings back the
        // values of the first load.
        m_env->server->on("GET", kPath, KScript::json(200, answer));
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Salvo"})"));
        auto *screen = new MonthlyReportScreen;
        m_env->navigator->push(screen);
        // The page must have arrived and the state must be idle. Draining the events afterwards
        // lets pending widget work finish before a test searches for fields.
        kWaitFor([screen] { return screen->state().page() && !screen->state().busy(); });
        kDrainEvents();
        return screen;
    }
    [[nodiscard]] int loads() const
    {
        int count = 0;
        // A comparison adds 0 or 1. Requests carrying an "op", such as a document download, are
        // left out, so the count stands for loads of the report alone.
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            count += request.method == "GET" && request.queryValue(QStringLiteral("op")).isEmpty();
        return count;
    }
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << request;
        return out;
    }
    /// Clicks `button` and waits for its post and the reload after it.
    QByteArray saved(KMonthlyReportState &state, QWidget *button)
    {
        // The count has to be taken before the click. Taken afterwards, it could already include
        // the reload, and the wait would then hold out for one load too many. With one load
        // counted here, the wait ends once there are two, a post has been seen and the state is
        // idle.
        const int before = loads();
        qobject_cast<QAbstractButton *>(button)->click();
        kWaitFor([&] { return !posts().isEmpty() && loads() > before && !state.busy(); });
        // If no post arrived, an empty body is returned. The caller's comparison then fails with a
        // readable difference instead of last() being called on an empty list.
        return posts().isEmpty() ? QByteArray() : kBodyOf(posts().last());
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 860));
        // The picker keeps its values from one test to the next. Clearing them makes a cancelled
        // pick the default and lets a test compare "asked" with an absolute number.
        m_picker.files.clear();
        m_picker.asked = 0;
        KFilePicker::setInstance(&m_picker);
    }
    void cleanup()
    {
        // Takes the pointer out of the global slot so that nothing reaches this picker between
        // tests. init() sets it again for the next one.
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    void targetPrefills_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("prefill");
        // Halves are rounded away from zero: 1234.5 becomes 1235 and -2.5 becomes -3, where
        // rounding halves towards positive infinity would give -2.
        QTest::newRow("half up") << QByteArray(R"({"t":1234.5})") << "1235";
        QTest::newRow("half down") << QByteArray(R"({"t":-2.5})") << "-3";
        QTest::newRow("text number") << QByteArray(R"({"t":"800"})") << "800";
        // Text that is no number gives "0", whereas null and a missing member give an empty field.
        // The difference matters because the fields are posted as text, so "0" and "" reach the
        // server as different values.
        QTest::newRow("no number") << QByteArray(R"({"t":"abc"})") << "0";
        QTest::newRow("null") << QByteArray(R"({"t":null})") << "";
        QTest::newRow("missing") << QByteArray("{}") << "";
    }
    void targetPrefills()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, prefill);
        const kjson::Object object = parsed(value);
        // if_contains() yields a null pointer for the missing member and a pointer to a null value
        // for the null row. Both have to end as the empty prefill.
        QCOMPARE(area::monthly_report::targetPrefill(kjson::sentReal(object.if_contains("t"))),
                 prefill);
    }

    void theSummaryShowsTargetsOnlyWhenTheyAreOn_data()
    {
        QTest::addColumn<bool>("targets");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("editorShown");
        // The editor needs both conditions: targets switched on and a user who may edit. The two
        // additional columns depend on the targets alone, so a reader gets seven columns as well.
        QTest::newRow("off, editor") << false << true << 5 << false;
        QTest::newRow("on, editor") << true << true << 7 << true;
        QTest::newRow("on, reader") << true << false << 7 << false;
    }
    void theSummaryShowsTargetsOnlyWhenTheyAreOn()
    {
        QFETCH(bool, targets);
        QFETCH(bool, editor);
        QFETCH(int, columns);
        QFETCH(bool, editorShown);
        MonthlyReportScreen *screen = open(page([&](kjson::Object &p) {
            block(p, "dept_summary")["has_targets"] = targets;
            p["can_edit"] = editor;
        }));
        auto *table = child<KMrTable>(screen, "mr-dept-table");
        QCOMPARE(table->columnWidths().size(), columns);
        QCOMPARE(child<QWidget>(screen, "mr-sec-targets") != nullptr, editorShown);
        // The colours below belong to the achievement and balance columns. These exist only with
        // targets on, so the first data row ends here.
        if (!targets)
            return;
        // Achievement 99.9 red, 100 green; balance -1 red, 0 green.
        const auto color = [&](int row, int column) {
            return qobject_cast<KMrText *>(table->cell(row, column))->color().name();
        };
        QCOMPARE(color(0, 3), QStringLiteral("#dc2626"));
        QCOMPARE(color(1, 3), QStringLiteral("#059669"));
        QCOMPARE(color(0, 5), QStringLiteral("#dc2626"));
        QCOMPARE(color(1, 5), QStringLiteral("#059669"));
    }

    void theTargetEditorPrefillsAndSavesInRowOrder()
    {
        MonthlyReportScreen *screen = open(page());
        // No total target on an open month: the editor starts open.
        QVERIFY(screen->state().targetsOpen());
        QCOMPARE(edit(screen, "tg_eng")->text(), QStringLiteral("1235"));
        QCOMPARE(edit(screen, "tg_fab")->text(), QStringLiteral("0"));
        auto *fields = child<QWidget>(screen, "mr-target-fields");
        auto *grid = static_cast<KMrGridLayout *>(fields->layout());
        // Two cells of 244 use 488 of the 500 and leave 12 between them. At 100 there is a single
        // cell, and it takes the whole width.
        QCOMPARE(grid->cellWidths(500), (QList<int>{244, 244}));
        QCOMPARE(grid->cellWidths(100), (QList<int>{100}));
        type(edit(screen, "tg_eng"), QStringLiteral("1200000"));
        // An emptied field must still be sent. The expected body therefore has "fab":"" and does
        // not drop the department.
        type(edit(screen, "tg_fab"), QString());
        // The body is compared as bytes, so the order counts too: the action, the departments in
        // row order, then the month at the end.
        QCOMPARE(saved(screen->state(), child<QWidget>(screen, "mr-targets")),
                 QByteArray(R"({"action":"save_dept_targets","dept_target":{"eng":"1200000",)"
                            R"("fab":""},"month":"2025-03"})"));
        // The text comes from the POST answer scripted in open(), so this shows that the server's
        // own message reaches the user.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Salvo"; }));
        // The reload builds the fields from the server's values again.
        QCOMPARE(edit(screen, "tg_eng")->text(), QStringLiteral("1235"));
    }

    void aConfirmedMonthLocksTheTargets()
    {
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) {
            p["month"] = "2025-02";
            p["confirmed"] = true;
        }));
        // In a confirmed month the section starts folded and its fields do not exist yet, hence
        // the null check that follows. A click on the heading has to build them before their lock
        // can be tested.
        QVERIFY(!screen->state().targetsOpen());
        QVERIFY(!edit(screen, "tg_eng"));
        qobject_cast<QAbstractButton *>(child<QWidget>(screen, "mr-sec-targets-head"))->click();
        kDrainEvents();
        // Locking leaves the section readable: the fields are there but read-only, and the save
        // button is shown disabled. A reader's labour editor differs, as it has no save button at
        // all.
        QVERIFY(edit(screen, "tg_eng")->isReadOnly());
        QVERIFY(!child<QWidget>(screen, "mr-targets")->isEnabled());
    }

    void theLabourEditorSendsMembersThenThreeBlankRows_data()
    {
        QTest::addColumn<bool>("members");
        QTest::newRow("one member") << true;
        QTest::newRow("no members") << false;
    }
    void theLabourEditorSendsMembersThenThreeBlankRows()
    {
        QFETCH(bool, members);
        MonthlyReportScreen *screen = open(page([&](kjson::Object &p) {
            // Replaces the list with an empty one instead of erasing it. The editor must then
            // offer just its three blank rows, and the expected body loses its "m1" entry.
            if (!members)
                block(p, "labor_alloc")["members"] = kjson::Array();
        }));
        QVERIFY(screen->state().laborOpen());
        QVERIFY(edit(screen, "la_n_new2"));
        // The 0 is only a placeholder. An untouched share is sent as "", as the expected rows
        // below show, and not as "0".
        QCOMPARE(edit(screen, "la_w_new0_fab")->placeholderText(), QStringLiteral("0"));
        type(edit(screen, "la_n_new0"), QStringLiteral("Ana"));
        type(edit(screen, "la_w_new0_eng"), QStringLiteral("5"));
        // New rows carry an empty key, which sets them apart from the member with key "m1". Typing
        // "Ana" and 5 fills the first blank row; the other two are posted as well, with every
        // value empty.
        const QByteArray blanks = R"({"key":"","name":"Ana","w":{"eng":"5","fab":""}},)"
                                  R"({"key":"","name":"","w":{"eng":"","fab":""}},)"
                                  R"({"key":"","name":"","w":{"eng":"","fab":""}}])";
        const QByteArray first =
            members ? QByteArray(R"({"key":"m1","name":"Kenji Sato","w":{"eng":"60","fab":"40"}},)")
                    : QByteArray();
        QCOMPARE(saved(screen->state(), child<QWidget>(screen, "mr-labor")),
                 QByteArray(R"({"action":"save_labor_alloc","labor_alloc":[)") + first + blanks +
                     R"(,"month":"2025-03"})");
    }

    void aReaderSeesTheLabourEditorDisabled()
    {
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) {
            p["can_edit"] = false;
            block(p, "labor_alloc")["active"] = true;
        }));
        // Active: the editor starts closed.
        QVERIFY(!screen->state().laborOpen());
        // Opened through the state because an active allocation starts folded. Without this the
        // field would not exist and edit() would return null.
        screen->state().setLaborOpen(true);
        kDrainEvents();
        QVERIFY(edit(screen, "la_n_m1")->isReadOnly());
        QVERIFY(!child<QWidget>(screen, "mr-labor"));
        // Nor the cash flow's editor, nor the documents.
        QVERIFY(child<QWidget>(screen, "mr-cash-closing"));
        QVERIFY(!edit(screen, "open_amt"));
        QVERIFY(!child<QWidget>(screen, "mr-docs"));
    }

    void theOpeningBalanceEditor()
    {
        // "x" cannot be read as a date. That brings up the warning, turns the opening and closing
        // amounts amber and leaves the picker without a start date.
        MonthlyReportScreen *screen =
            open(page([](kjson::Object &p) { block(p, "cashflow")["opening_date"] = "x"; }));
        QVERIFY(child<QWidget>(screen, "mr-opening-warn"));
        const auto valueOf = [&](const char *line) {
            // The value label has the same object name in each line, so the search starts from
            // that line's own widget and not from the screen.
            return child<QWidget>(screen, QStringLiteral("mr-cash-") + line)
                ->findChild<KKitLabel *>("mr-cash-value");
        };
        QCOMPARE(valueOf("opening")->palette().color(QPalette::WindowText).name(),
                 QStringLiteral("#d97706"));
        QCOMPARE(valueOf("closing")->palette().color(QPalette::WindowText).name(),
                 QStringLiteral("#d97706"));
        // The carried-over amount goes into the field; nothing is sent.
        const int before = loads();
        qobject_cast<QAbstractButton *>(child<QWidget>(screen, "mr-carryover"))->click();
        kDrainEvents();
        QCOMPARE(edit(screen, "open_amt")->text(), QStringLiteral("350000"));
        QVERIFY(posts().isEmpty());
        // Neither a post nor a further load may follow the button. The carried-over amount is just
        // a suggestion in the field until the user saves.
        QCOMPARE(loads(), before);
        // A date that is no date opens the picker at today.
        QLineEdit *date = edit(screen, "open_date");
        QVERIFY(date->isReadOnly());
        // Read before the picker opens, because midnight may pass between the two readings of
        // today. Both dates go to kOfToday, whose result is the expected one.
        const QDate since = QDate::currentDate();
        date->findChild<QAction *>("mr-open-date-pick")->trigger();
        KDatePicker *picker = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (picker = m_env->window->findChild<KDatePicker *>()) != nullptr; }));
        QCOMPARE(picker->current().date, kOfToday(since, picker->current().date));
        QCOMPARE(picker->options().minimum, QDate(2000, 1, 1));
        QCOMPARE(picker->options().maximum, QDate(2100, 1, 1));
        picker->findChild<QCalendarWidget *>("mr-date-picker-calendar")
            ->setSelectedDate(QDate(2024, 3, 5));
        picker->accept();
        QVERIFY(kWaitFor([&] { return date->text() == u"2024-03-05"; }));
        // The amount filled in by the carry-over button and the picked date travel in one save,
        // both as text, the date in year-month-day form.
        QCOMPARE(saved(screen->state(), child<QWidget>(screen, "mr-opening")),
                 QByteArray(R"({"action":"save_opening","opening_balance":"350000",)"
                            R"("opening_balance_date":"2024-03-05","month":"2025-03"})"));
    }

    void expenseRowsBarsAndSplits()
    {
        MonthlyReportScreen *screen = open(page());
        auto *table = child<KMrTable>(screen, "mr-expense-table");
        // A row counts as muted only if it has an opacity effect set to 0.55. A row without any
        // effect gives false, so normal rows need no effect object.
        const auto muted = [&](int row) {
            auto *effect =
                qobject_cast<QGraphicsOpacityEffect *>(table->cell(row, 0)->graphicsEffect());
            return effect && qFuzzyCompare(effect->opacity(), 0.55);
        };
        QCOMPARE((QList<bool>{muted(0), muted(1), muted(2), muted(3), muted(4)}),
                 (QList<bool>{false, true, true, true, false}));
        QCOMPARE(child<QWidget>(screen, "mr-panel-expenses")
                     ->findChildren<QWidget *>("mr-dept-split")
                     .size(),
                 1);
        QVERIFY(child<QWidget>(screen, "mr-expenses-split"));
        QVERIFY(child<QWidget>(screen, "mr-panel-cost_class"));
        // The change badge counts lower as better.
        auto *delta = qobject_cast<KMrDelta *>(table->cell(0, 4));
        QCOMPARE(delta->color().name(), QStringLiteral("#dc2626"));
    }

    void withoutCostClassesOrSplitLabelTheyStayAway()
    {
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) {
            // The block stays in the answer and just loses its rows, which is enough to make the
            // panel disappear. The split section depends on its label being there, so that member
            // is erased entirely.
            block(p, "cost_class")["rows"] = kjson::Array();
            block(p, "expenses").erase("split_label");
        }));
        QVERIFY(!child<QWidget>(screen, "mr-panel-cost_class"));
        QVERIFY(!child<QWidget>(screen, "mr-expenses-split"));
    }

    void theRatioBarIsKeptBetweenEmptyAndFull_data()
    {
        QTest::addColumn<QByteArray>("pct");
        QTest::addColumn<double>("fraction");
        // The fraction is pct / 100 held between 0 and 1: 44 gives 0.44, 150 stops at 1.0 and -5
        // at 0.0. Text instead of a number draws an empty bar.
        QTest::newRow("150") << QByteArray("150") << 1.0;
        QTest::newRow("44") << QByteArray("44") << 0.44;
        QTest::newRow("-5") << QByteArray("-5") << 0.0;
        QTest::newRow("x") << QByteArray("\"x\"") << 0.0;
    }
    void theRatioBarIsKeptBetweenEmptyAndFull()
    {
        QFETCH(QByteArray, pct);
        QFETCH(double, fraction);
        MonthlyReportScreen *screen = open(page([&](kjson::Object &p) {
            block(p, "cost_class")["rows"].as_array()[0].as_object()["pct"] = *kjson::parse(pct);
        }));
        auto *table = child<KMrTable>(screen, "mr-cost-table");
        QWidget *bar = table->cell(0, 3);
        QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Passing DrawChildren alone leaves out the window background, so pixels the bar does not
        // paint stay transparent and cannot be mistaken for its fill.
        bar->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The blue fill reaches the fraction of the width.
        int blue = 0;
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixelColor(x, image.height() / 2).name() == u"#2563eb";
        // Edge pixels may be blended and then miss the exact blue, so the count may differ by up
        // to four. On a bar 100 wide, 44 percent would pass with 40 to 48 blue pixels.
        QVERIFY2(std::abs(blue - fraction * bar->width()) <= 4, qPrintable(QString::number(blue)));
    }

    void documentsColumnsAndUploads()
    {
        MonthlyReportScreen *screen = open(page());
        auto *docs = child<QWidget>(screen, "mr-docs");
        auto *grid = static_cast<KMrGridLayout *>(docs->layout());
        // The two document columns need a width of at least 560. One pixel less stacks them.
        QCOMPARE(grid->flexesAt(560).size(), 2);
        QCOMPARE(grid->flexesAt(559).size(), 1);
        // A cancelled pick sends nothing.
        qobject_cast<QAbstractButton *>(child<QWidget>(screen, "mr-upload-out"))->click();
        QVERIFY(kWaitFor([&] { return m_picker.asked == 1; }));
        // Gives a post sent by mistake the chance to go out before the list is checked. Without it
        // the check could pass merely by being early.
        kDrainEvents();
        QVERIFY(posts().isEmpty());
        QCOMPARE(m_picker.filters, QStringList{QStringLiteral("PDF (*.pdf)")});
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("fatura.pdf"));
        {
            // The inner scope closes the file, and so flushes it, before the upload reads it from
            // disk.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(kFixture(QStringLiteral("monthly_report/fatura.pdf")));
        }
        m_picker.files = {path};
        qobject_cast<QAbstractButton *>(child<QWidget>(screen, "mr-upload-out"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !screen->state().busy(); }));
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(posts().first());
        QVERIFY(parts);
        QCOMPARE(kSamplePart(*parts, "action")->value, QByteArray("upload_expense_doc"));
        QCOMPARE(kSamplePart(*parts, "month")->value, QByteArray("2025-03"));
        QCOMPARE(kSamplePart(*parts, "category_code")->value, QByteArray("payable_mr_outsourcing"));
        QCOMPARE(kSamplePart(*parts, "doc_file")->fileName, QStringLiteral("fatura.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(kSamplePart(*parts, "doc_file")->value, file.readAll());
    }

    void aListedDocumentOpensInThePreview()
    {
        // One handler has to answer both the report and the document, since they differ only in
        // "op". open() would answer every GET with the report, so this test pushes its screen
        // itself.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("op")) == u"doc")
                return KScript::raw(200, "application/pdf", onePagePdf());
            return KScript::json(200, page());
        });
        auto *screen = new MonthlyReportScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->state().page() && !screen->state().busy(); }));
        qobject_cast<QAbstractButton *>(child<QWidget>(screen, "mr-doc-17"))->click();
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        QList<KLocalHttpRequest> docs;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.queryValue(QStringLiteral("op")) == u"doc")
                docs << request;
        QCOMPARE(KScreenTestEnv::ownQuery(docs.first()),
                 QStringLiteral("op=doc&month=2025-03&id=17"));
        // The title shows the name as the server sent it. The file name has its slashes turned
        // into underscores, so "../x/a.pdf" becomes ".._x_a.pdf" and names one file instead of a
        // path into another folder.
        QCOMPARE(preview->title(), QStringLiteral("../x/a.pdf"));
        QCOMPARE(preview->fileName(), QStringLiteral(".._x_a.pdf"));
    }

    void thePersonnelBreakdown_data()
    {
        QTest::addColumn<QByteArray>("roster");
        QTest::addColumn<QByteArray>("sent");
        // Gross arrives as a number and social as text, yet both are posted as text under the
        // person's code. Name and rule are not sent back.
        QTest::newRow("one person")
            << QByteArray("["
                          "{\"code\":\"A01\",\"name\":\"Kenji\",\"rule\":\"Monthly\","
                          "\"gross\":310000,\"social\":\"45000\"}]")
            << QByteArray(R"({"A01":{"gross":"310000","social":"45000"}})");
        // An empty roster is still a roster: the save sends an empty object and does not leave the
        // member out.
        QTest::newRow("nobody") << QByteArray("[]") << QByteArray("{}");
    }
    void thePersonnelBreakdown()
    {
        QFETCH(QByteArray, roster);
        QFETCH(QByteArray, sent);
        MonthlyReportScreen *screen = open(page([&](kjson::Object &p) {
            p["month"] = "2025-01";
            kjson::Object personnel;
            personnel["roster"] = *kjson::parse(roster);
            personnel["alloc"] = kjson::Array();
            // The version received with the page is sent back unchanged as "personnel_version".
            personnel["version"] = "v7";
            p["personnel"] = std::move(personnel);
        }));
        // With a roster the documents' columns always stack, and no allocation table shows.
        auto *grid = static_cast<KMrGridLayout *>(child<QWidget>(screen, "mr-docs")->layout());
        // Without a roster the columns stand side by side from 560 on, so a width as large as 2000
        // shows that the roster, not the space, decides here.
        QCOMPARE(grid->flexesAt(2000).size(), 1);
        QVERIFY(!child<QWidget>(screen, "mr-personnel-alloc"));
        QVERIFY(!edit(screen, "per_amount"));
        QCOMPARE(saved(screen->state(), child<QWidget>(screen, "mr-personnel")),
                 QByteArray(R"({"action":"save_personnel_breakdown","personnel_version":"v7",)"
                            R"("personnel":)") +
                     sent + R"(,"month":"2025-01"})");
    }

    void aConfirmedMonthLocksThePersonnelCostButNotTheUploads()
    {
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) {
            p["month"] = "2025-02";
            p["confirmed"] = true;
        }));
        QVERIFY(edit(screen, "per_amount")->isReadOnly());
        QVERIFY(!child<QWidget>(screen, "mr-personnel-amount")->isEnabled());
        // The same confirmed month locks one editor and leaves others open, so the lock has to be
        // decided per section and not for the whole screen.
        QVERIFY(child<QWidget>(screen, "mr-upload-out")->isEnabled());
        QVERIFY(child<QWidget>(screen, "mr-upload-per")->isEnabled());
        // The opening balance stays editable.
        QVERIFY(child<QWidget>(screen, "mr-opening")->isEnabled());
        QVERIFY(!edit(screen, "open_amt")->isReadOnly());
    }

    void theBlockGridFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("personnel");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QList<double>>("flexes");
        QTest::addColumn<bool>("alone");
        // The limits belong to the narrower layout: 1100 still has one column and 1400 still two.
        // From 1401 on there are as many columns as blocks, so two blocks use the first two
        // widths, 1.0 and 1.3, and drop 0.85.
        QTest::newRow("1100") << 1100 << true << false << 3 << QList<double>{1.0} << false;
        // The last value is true in this row alone, which has an editor and personnel data at a
        // two-column width. The reader with personnel in the next row gets false.
        QTest::newRow("1101, personnel")
            << 1101 << true << true << 3 << QList<double>{1.0, 1.0} << true;
        QTest::newRow("1200, reader with personnel")
            << 1200 << false << true << 3 << QList<double>{1.0, 1.0} << false;
        QTest::newRow("1400") << 1400 << true << false << 3 << QList<double>{1.0, 1.0} << false;
        QTest::newRow("1401, three")
            << 1401 << true << false << 3 << QList<double>{1.0, 1.3, 0.85} << false;
        QTest::newRow("1401, two")
            << 1401 << true << false << 2 << QList<double>{1.0, 1.3} << false;
    }
    void theBlockGridFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, canEdit);
        QFETCH(bool, personnel);
        QFETCH(int, blocks);
        QFETCH(QList<double>, flexes);
        QFETCH(bool, alone);
        const auto [gotFlexes, gotAlone] =
            MonthlyReportScreen::blockLayout(width, canEdit, personnel, blocks);
        QCOMPARE(gotFlexes, flexes);
        QCOMPARE(gotAlone, alone);
    }
};

// The Q_OBJECT class is defined in this source file, so the generated moc code has to be included
// here, after the class.
QTEST_MAIN(TstMonthlyReportCorrections)
#include "tst_monthly_report_corrections.moc"
