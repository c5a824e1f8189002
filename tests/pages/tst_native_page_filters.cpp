/*
 * Exercises the filter row of a page against a scripted local server and checks the query string
 * the next load carries and what the widgets show. The first two tests call the npf helpers
 * directly; the others build a NativePageScreen, look its widgets up by object name and act on
 * them. openPage() loads the page and then forgets the requests of that first load, so nextQuery()
 * reads the request caused by the test's own action. Tests whose server answer must change between
 * loads register their own handler instead.
 */
#include "screen_test_env.h"

#include "screens/pages/native_page_filters.h"
#include "screens/pages/native_page_screen.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/native_page_table.h"
#include "ui/blocks/block_chips.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/info.h"
#include "ui/kit/search_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Page loads all go to this one address and differ only in their query, so requestsTo(kView) is
// enough to count them.
const QString kView = QStringLiteral("/api/mobile/brisel/v1/page_view.php");

kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// A page whose only filter is `filter`, with a small table and the search map `search`.
QByteArray pageWith(const QByteArray &filter, const QByteArray &search = "null")
{
    // Both arguments are pasted in as raw JSON: an empty filter leaves an empty "filters" list,
    // and the default search is a JSON null. The two rows let a row filter of "ana" leave exactly
    // one.
    return R"({"title":"T","pagination":{"page":2,"pages":3},"search":)" + search +
           R"(,"filters":[)" + filter +
           R"(],"blocks":[{"type":"table","columns":[{"key":"v","label":"V"}],
           "rows":[{"cells":{"v":"ana"}},{"cells":{"v":"bruno"}}]}]})";
}

} // namespace

/// The filter row of a server-described page: the search field and the six kinds of filter,
/// what each sends with the next load and what it shows after it.
class TestNativePageFilters : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // The answer is registered before the screen exists, so the first load already finds it.
    // Clearing the requests must come last: otherwise nextQuery() would return the query of this
    // first load. The args need a "page" entry, since the page key is read from them.
    NativePageScreen *openPage(const QByteArray &answer, const QByteArray &args = R"({"page":"x"})")
    {
        m_env->server->on("GET", kView, KScript::json(200, answer));
        const kjson::Object query = obj(args);
        auto *screen = new NativePageScreen(kjson::str(query, "page"), query, QStringLiteral("L"));
        m_env->place(screen);
        kWaitFor([&] { return screen->state().model().has_value(); });
        kDrainEvents();
        m_env->server->clearRequests();
        return screen;
    }

    /// The query of the next page load.
    QString nextQuery()
    {
        if (!kWaitFor([&] { return !m_env->server->requestsTo(kView).isEmpty(); }))
            return QStringLiteral("<none>");
        return KScreenTestEnv::ownQuery(m_env->server->requestsTo(kView).first());
    }

    // Polls, because a dialog or a rebuilt filter row may appear only after more events have run.
    // Gives null when the wait runs out. Pass the window instead of the screen to reach dialogs.
    template <typename T>
    T *find(QObject *screen, const QString &name)
    {
        T *found = nullptr;
        kWaitFor([&] { return (found = screen->findChild<T *>(name)) != nullptr; });
        return found;
    }

private Q_SLOTS:
    // A new environment for each test keeps scripted answers and recorded requests from reaching
    // the next one.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 760)); }
    void cleanup() { m_env.reset(); }

    void choicesAndSelection()
    {
        const area::pages::NativePageFilter filter =
            area::pages::NativePageFilter::fromJson(obj(R"({"options":[{"value":"a","label":"A"},
            {"value":"b","label":"B"},{"value":"a","label":"A again"},{"value":"","label":"All"},
            {"value":"c","label":"C"}]})"));
        // With true the entry with the empty value is dropped, and the repeated "a" keeps its
        // first label: five entries become three.
        QCOMPARE(npf::options(filter, true),
                 (QList<npf::Option>{{"a", "A"}, {"b", "B"}, {"c", "C"}}));
        // The flag decides only about the empty value. The repeated "a" goes either way, so "All"
        // makes it four.
        QCOMPARE(npf::options(filter, false).size(), 4);
        const QList<npf::Option> abc = npf::options(filter, true);
        // The value is split at commas, the unknown "x" is dropped, and the result follows the
        // order of the options: "c,x,a" gives a, c.
        QCOMPARE(npf::selection(abc, QStringLiteral("c,x,a"), false), (QStringList{"a", "c"}));
        // Parts are not trimmed, so " a" matches no option.
        QCOMPARE(npf::selection(abc, QStringLiteral(" a"), false), QStringList());
        // An empty value selects every option only when the flag is set; without it nothing is
        // selected.
        QCOMPARE(npf::selection(abc, QString(), true), (QStringList{"a", "b", "c"}));
        QCOMPARE(npf::selection(abc, QString(), false), QStringList());
        // The arguments are the chosen values, the number of options and whether empty means all.
        // Choosing three of three collapses to an empty text with the flag and is spelled out as
        // "a,b,c" without it.
        QCOMPARE(npf::multiResult({"c", "a"}, 3, false), QStringLiteral("a,c"));
        QCOMPARE(npf::multiResult({"c", "a", "b"}, 3, true), QString());
        QCOMPARE(npf::multiResult({"c", "a", "b"}, 3, false), QStringLiteral("a,b,c"));
        // Nothing ticked out of three blocks confirming, but a list without options has nothing to
        // tick and stays confirmable.
        QVERIFY(!npf::canConfirm(0, 3));
        QVERIFY(npf::canConfirm(0, 0));
        // The query's entry wins over the server's value, also when it is empty.
        const area::pages::NativePageFilter named =
            area::pages::NativePageFilter::fromJson(obj(R"({"name":"s","value":"b"})"));
        QCOMPARE(npf::current(obj("{}"), named), QStringLiteral("b"));
        QCOMPARE(npf::current(obj(R"({"s":""})"), named), QString());
        // A number in the query is compared and shown as its text.
        QCOMPARE(npf::current(obj(R"({"s":7})"), named), QStringLiteral("7"));
    }

    void pickerOpensAndWrites()
    {
        // A fixed day keeps the limits independent of the clock: with 2026 the range ends on the
        // last day of 2029, three years on.
        const QDate today(2026, 12, 19);
        // A month value has no day, so the picker opens on the first: "2024-05" gives 1 May 2024.
        KDatePickerOptions month = npf::pickerOptions(QStringLiteral("2024-05"), true, today);
        QCOMPARE(month.initial, QDate(2024, 5, 1));
        QVERIFY(month.yearFirst);
        QCOMPARE(month.mode, KDatePickerOptions::Mode::Month);
        QCOMPARE(month.minimum, QDate(2015, 1, 1));
        QCOMPARE(month.maximum, QDate(2029, 12, 31));
        // A value that is no date opens the picker on today.
        KDatePickerOptions day = npf::pickerOptions(QStringLiteral("xx"), false, today);
        QCOMPARE(day.initial, today);
        QVERIFY(!day.yearFirst);
        QCOMPARE(day.mode, KDatePickerOptions::Mode::Day);
        // A value outside the usual range widens it to that whole year, so the initial date stays
        // selectable: 2012-03-04 moves the minimum to 1 January 2012, and 2040-01-02 below moves
        // the maximum to 31 December 2040.
        KDatePickerOptions old = npf::pickerOptions(QStringLiteral("2012-03-04"), false, today);
        QCOMPARE(old.minimum, QDate(2012, 1, 1));
        KDatePickerOptions far = npf::pickerOptions(QStringLiteral("2040-01-02"), false, today);
        QCOMPARE(far.maximum, QDate(2040, 12, 31));
        QCOMPARE(npf::pickText(QDate(2024, 5, 9), true), QStringLiteral("2024-05"));
        QCOMPARE(npf::pickText(QDate(2024, 5, 9), false), QStringLiteral("2024-05-09"));
    }

    void multiChoiceDialogSendsTheSortedValues()
    {
        NativePageScreen *screen = openPage(pageWith(R"({"name":"status","label":"Status",
            "type":"multi_select","value":"c,x,a","options":[{"value":"a","label":"A"},
            {"value":"b","label":"B"},{"value":"c","label":"C"},{"value":"a","label":"A2"}]})"));
        auto *button = find<KOutlineButton>(screen, QStringLiteral("np_f_status"));
        QVERIFY(button);
        // The count is known chosen values over distinct options: "x" matches nothing and the
        // second "a" is a repeat, hence 2 of 3 and three check boxes in the dialog.
        QCOMPARE(button->text(), QStringLiteral("Status (2/3)"));
        button->click();
        auto *ok = find<QPushButton>(m_env->window.get(), QStringLiteral("np-multi-ok"));
        QVERIFY(ok);
        QWidget *dialog = ok->parentWidget();
        QCOMPARE(dialog->findChildren<QCheckBox *>().size(), 3);
        // Confirmed without a change, the value still goes out normalised: "c,x,a" becomes "a,c".
        ok->click();
        QCOMPARE(nextQuery(), QStringLiteral("page=x&status=a,c"));
    }

    void everyOptionMeansAllAndNoneCannotConfirm()
    {
        NativePageScreen *screen = openPage(pageWith(R"({"name":"status","label":"Status",
            "type":"multi_select","empty_means_all":true,"value":"",
            "options":[{"value":"a","label":"A"},{"value":"b","label":"B"},
            {"value":"c","label":"C"}]})"));
        auto *button = find<KOutlineButton>(screen, QStringLiteral("np_f_status"));
        // The empty value stands for all options here, so the dialog starts with every box ticked.
        QCOMPARE(button->text(), QStringLiteral("Status (3/3)"));
        button->click();
        auto *ok = find<QPushButton>(m_env->window.get(), QStringLiteral("np-multi-ok"));
        QVERIFY(ok);
        const QList<QCheckBox *> boxes = ok->parentWidget()->findChildren<QCheckBox *>();
        for (QCheckBox *box : boxes)
            box->setChecked(false);
        // With empty_means_all an empty text already stands for every option, so "none" could not
        // be told apart from "all" and must not be confirmed.
        QVERIFY(!ok->isEnabled());
        for (QCheckBox *box : boxes)
            box->setChecked(true);
        QVERIFY(ok->isEnabled());
        ok->click();
        // All ticked is sent as an empty parameter; it is not left out of the query.
        QCOMPARE(nextQuery(), QStringLiteral("page=x&status="));
    }

    void cancellingTheDialogSendsNothing()
    {
        NativePageScreen *screen = openPage(pageWith(R"({"name":"s","label":"S",
            "type":"multi_select","options":[{"value":"a","label":"A"}]})"));
        find<KOutlineButton>(screen, QStringLiteral("np_f_s"))->click();
        auto *cancel = find<QPushButton>(m_env->window.get(), QStringLiteral("np-multi-cancel"));
        QVERIFY(cancel);
        cancel->click();
        // nextQuery() cannot show that no request came. Settling first gives a stray one time to
        // arrive before the count is checked.
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kView).size(), 0);
    }

    // The filter names no type and still becomes a combo box, so select is the fallback kind.
    void selectShowsTheCurrentChoice()
    {
        NativePageScreen *screen = openPage(pageWith(R"({"name":"owner","label":"Owner",
            "value":"zz","options":[{"value":"","label":"All"},{"value":"ana","label":"Ana"}]})"),
                                            R"({"page":"x","owner":"zz"})");
        auto *combo = find<QComboBox>(screen, QStringLiteral("np_f_owner"));
        QVERIFY(combo);
        // "zz" is not among the options. The combo then shows no choice instead of falling back to
        // "All", which would misstate the query in force.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->count(), 2);
        // Changing the index from code does not emit activated(), which Qt reserves for the user's
        // choice, so the signal is raised directly.
        Q_EMIT combo->activated(0);
        // Choosing the empty value removes the parameter altogether, unlike a cleared date, which
        // is sent empty.
        QCOMPARE(nextQuery(), QStringLiteral("page=x"));
    }

    void anAuthoritativeValueRecreatesTheSelect()
    {
        QString value = QStringLiteral("ana");
        // The handler reads the captured variable at each request, so assigning to it changes what
        // the next load returns.
        m_env->server->on("GET", kView, [&value](const KLocalHttpRequest &) {
            return KScript::json(200, pageWith(R"({"name":"owner","label":"Owner",
                "authoritative_value":true,"value":")" +
                                               value.toUtf8() + R"(",
                "options":[{"value":"ana","label":"Ana"},{"value":"bruno","label":"Bruno"}]})"));
        });
        auto *screen = new NativePageScreen(QStringLiteral("x"), obj(R"({"page":"x"})"), "L");
        m_env->place(screen);
        // The object name carries the authoritative value. A new value therefore gives a combo
        // under a new name, and finding that name below also waits for the reload to be shown.
        auto *combo = find<QComboBox>(screen, QStringLiteral("np_f_owner_ana"));
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("Ana"));
        value = QStringLiteral("bruno");
        screen->reload();
        combo = find<QComboBox>(screen, QStringLiteral("np_f_owner_bruno"));
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("Bruno"));
        // The server's value is written into the query too, so the following loads carry it.
        QCOMPARE(kjson::str(screen->state().query(), "owner"), QStringLiteral("bruno"));
    }

    void monthPickerCommitsTheMonth()
    {
        NativePageScreen *screen = openPage(
            pageWith(R"({"name":"month","label":"Month","type":"month","value":"2024-05"})"));
        auto *button = find<KOutlineButton>(screen, QStringLiteral("np_f_month"));
        QCOMPARE(button->text(), QStringLiteral("Month: 2024-05"));
        button->click();
        auto *picker = find<KDatePicker>(screen->window(), QStringLiteral("np-date-picker"));
        QVERIFY(picker);
        QCOMPARE(picker->options().initial, QDate(2024, 5, 1));
        QVERIFY(picker->options().yearFirst);
        QVERIFY(!picker->canAccept()); // the year list comes first
        auto *years = picker->findChild<QListWidget *>(QStringLiteral("np-date-picker-years"));
        QVERIFY(years);
        // The year of the current value is preselected, so Return alone moves on to the months.
        QCOMPARE(years->currentItem()->text(), QStringLiteral("2024"));
        QTest::keyClick(years, Qt::Key_Return);
        QVERIFY(picker->canAccept());
        // No month was clicked: May comes from the initial date.
        QCOMPARE(picker->current().date, QDate(2024, 5, 1));
        picker->accept();
        QCOMPARE(nextQuery(), QStringLiteral("page=x&month=2024-05"));
    }

    void clearedDateIsSentEmpty()
    {
        NativePageScreen *screen = openPage(pageWith(R"({"name":"from","label":"From",
            "type":"date","clearable":true,"value":"2025-01-01"})"));
        auto *clear = find<QToolButton>(screen, QStringLiteral("np_clear_from"));
        QVERIFY(clear);
        QCOMPARE(clear->toolTip(), QStringLiteral("From"));
        clear->click();
        // The parameter goes out empty because dropping it would bring the server's value back:
        // without a query entry, the server's value is the current one.
        QCOMPARE(nextQuery(), QStringLiteral("page=x&from="));
        // The scripted answer still says 2025-01-01. The bare label after this load shows that the
        // empty query entry wins over it, and with no date left there is no clear button either.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QCOMPARE(find<KOutlineButton>(screen, QStringLiteral("np_f_from"))->text(),
                 QStringLiteral("From"));
        QVERIFY(!screen->findChild<QToolButton *>(QStringLiteral("np_clear_from")));
    }

    void toggleOffRemovesItsParameter()
    {
        NativePageScreen *screen =
            openPage(pageWith(R"({"name":"late","label":"Late","type":"toggle","value":"1"})"),
                     R"({"page":"x","late":"1"})");
        auto *chip = find<KChipButton>(screen, QStringLiteral("np_f_late"));
        QVERIFY(chip && chip->isChecked());
        chip->click();
        // Switching off drops "late" from the query; no "0" is sent.
        QCOMPARE(nextQuery(), QStringLiteral("page=x"));
    }

    void freeTextSendsOnEnterAndKeepsWhatItShows()
    {
        QString value = QStringLiteral("c1");
        m_env->server->on("GET", kView, [&value](const KLocalHttpRequest &) {
            return KScript::json(200, pageWith(R"({"name":"code","label":"Code","type":"text",
                "value":")" + value.toUtf8() + R"("})"));
        });
        auto *screen = new NativePageScreen(QStringLiteral("x"), obj(R"({"page":"x"})"), "L");
        m_env->place(screen);
        auto *field = find<QLineEdit>(screen, QStringLiteral("np_f_code"));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("c1"));
        // This test does not go through openPage(), so it has to forget the first load itself.
        m_env->server->clearRequests();
        QTest::keyClicks(field, QStringLiteral("7"));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kView).size(), 0);
        // From here on the server answers with another value. The field must keep "c17" after the
        // load, since the query's entry has priority.
        value = QStringLiteral("other");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(nextQuery(), QStringLiteral("page=x&code=c17"));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QCOMPARE(find<QLineEdit>(screen, QStringLiteral("np_f_code"))->text(),
                 QStringLiteral("c17"));
    }

    void localSearchFiltersWithoutLoading()
    {
        // Without "server" in the search map the text only narrows the rows already loaded, even
        // on Enter: of "ana" and "bruno" one row remains.
        NativePageScreen *screen = openPage(pageWith("", R"({"placeholder":"Find"})"));
        auto *search = find<KSearchField>(screen, QStringLiteral("np_search"));
        QVERIFY(search);
        QCOMPARE(search->placeholderText(), QStringLiteral("Find"));
        QTest::keyClicks(search, QStringLiteral("ana"));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kView).size(), 0);
        QCOMPARE(screen->state().rowFilter(), QStringLiteral("ana"));
        QCOMPARE(find<NativePageTable>(screen, QStringLiteral("np-table-0"))->rowCount(), 1);
    }

    void serverSearchSendsTheTextFromTheFirstPage()
    {
        // The screen starts with "p":2. The expected query has no "p", because a new search text
        // begins at the first page again.
        NativePageScreen *screen =
            openPage(pageWith("", R"({"server":true})"), R"({"page":"x","p":2})");
        auto *search = find<KSearchField>(screen, QStringLiteral("np_search"));
        // Default placeholder when the search map gives none.
        QCOMPARE(search->placeholderText(), QStringLiteral("Search"));
        QTest::keyClicks(search, QStringLiteral("ana"));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kView).size(), 0);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(nextQuery(), QStringLiteral("page=x&q=ana"));
        // The load must be over before the record is cleared, and the field is looked up again in
        // case the load rebuilt the row.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        m_env->server->clearRequests();
        search = find<KSearchField>(screen, QStringLiteral("np_search"));
        // Clearing takes effect at once, without Enter, and removes "q" instead of sending it
        // empty.
        search->clearAction()->trigger();
        QCOMPARE(nextQuery(), QStringLiteral("page=x"));
        QCOMPARE(screen->state().rowFilter(), QString());
        QCOMPARE(search->text(), QString());
    }

    void aNamedServerSearch()
    {
        NativePageScreen *screen = openPage(pageWith("", R"({"server":true,"name":"find"})"));
        auto *search = find<KSearchField>(screen, QStringLiteral("np_search"));
        search->setText(QStringLiteral("bo"));
        // Emitting submitted() stands in for the Enter key. The text travels under the search's
        // own name, "find", in place of "q".
        Q_EMIT search->submitted(QStringLiteral("bo"));
        QCOMPARE(nextQuery(), QStringLiteral("page=x&find=bo"));
    }
};

QTEST_MAIN(TestNativePageFilters)
#include "tst_native_page_filters.moc"
