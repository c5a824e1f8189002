/*
 * Drives the record dialog and the quote item list inside a test window and checks what their
 * callers get back. A test fills a Setup, show() starts run() detached and waits for a visible
 * dialog, and the test then clicks buttons or reports values on the form. When the dialog closes,
 * run() puts its answer in m_result, which the tests poll with kWaitFor. The item list answers
 * differently: it reports a new list through a callback, which the tests catch in a local
 * variable. init() rebuilds the window and clears the shared state before every test.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/office_workflows.h"
#include "ui/runtime/completion.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Leaves a key out rather than writing null or false: `fieldOf("b", "text")` holds only name and
// type, so the dialog meets a field with no default.
kjson::Object fieldOf(const char *name, const char *type, kjson::Value value = nullptr,
                      bool required = false)
{
    kjson::Object out;
    out["name"] = name;
    out["type"] = type;
    if (!value.is_null())
        out["value"] = std::move(value);
    if (required)
        out["required"] = true;
    return out;
}

// Quantity and price are taken as JSON values, so a test can pass numbers or texts: `item("Viga",
// "3", "abc")` holds two strings.
kjson::Object item(const char *label, kjson::Value qty, kjson::Value price)
{
    kjson::Object out;
    out["label"] = label;
    out["qty"] = std::move(qty);
    out["unit_price"] = std::move(price);
    return out;
}

// Turns the whole list into one byte string, so a single comparison covers order, keys and value
// types: 1 and "1" come out different.
QByteArray json(const QList<kjson::Object> &items)
{
    kjson::Array list;
    for (const kjson::Object &entry : items)
        list.push_back(entry);
    return kjson::serialize(kjson::Value(list));
}

} // namespace

/// The record dialog (defaults, validation, a save that runs, fails or is refused, and what Esc
/// and the scrim do meanwhile) and the quote line items it edits.
class TstNativeRecordDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // The outer optional says whether the dialog has answered, the inner one whether it answered
    // with a record. Empty outside means still open; set outside but empty inside means cancelled.
    std::optional<std::optional<kjson::Object>> m_result;
    int m_saves = 0;

    // Searches anew on every call and skips hidden dialogs, so null means that none is showing,
    // even if a closed one has not been destroyed yet.
    NativeRecordDialog *dialog() const
    {
        for (NativeRecordDialog *d : m_env->window->findChildren<NativeRecordDialog *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Takes the setup by value so that the coroutine owns it while the dialog is open. m_result is
    // written only after open() has finished, which is what lets the tests read an empty m_result
    // as "not closed".
    QCoro::Task<void> run(NativeRecordDialog::Setup setup)
    {
        QCoro::Task<std::optional<kjson::Object>> opening =
            NativeRecordDialog::open(m_env->navigator->top(), std::move(setup));
        std::optional<kjson::Object> record = co_await std::move(opening);
        m_result = std::move(record);
    }
    void show(NativeRecordDialog::Setup setup)
    {
        // Cleared before opening, so a second show() in the same test cannot mistake the earlier
        // dialog's answer for its own.
        m_result.reset();
        kDetach(run(std::move(setup)), QStringLiteral("test"));
        // The tests use dialog() right after show(), so the dialog has to be on screen before this
        // returns.
        [[maybe_unused]] const bool shown = kWaitFor([this] { return dialog(); });
    }
    QWidget *scrim() const
    {
        return m_env->window->findChild<QWidget *>(QStringLiteral("native-record-scrim"));
    }

private Q_SLOTS:
    void init()
    {
        // The language decides the captions the tests compare, such as "Salvar" and "Preencha este
        // campo."; quoteItemDialog switches to English for itself.
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 900), QStringList{}, "pt");
        m_result.reset();
        m_saves = 0;
    }
    void cleanup()
    {
        // A dialog still open goes with its window; its opener finishes before the next test.
        m_env.reset();
        kDrainEvents();
    }

    // Covers three sources of a value: "a" comes from the field's own default, "b" from
    // setup.values, and "extra" belongs to no field yet must survive the save as the number 5. No
    // onSave is set, so saving closes the dialog at once with the record.
    void defaultsAndUnknownKeysComeBack()
    {
        NativeRecordDialog::Setup setup;
        setup.title = QStringLiteral("Registro");
        setup.fields = {fieldOf("a", "text", "x"), fieldOf("b", "text")};
        setup.values["b"] = "2";
        setup.values["extra"] = 5;
        show(setup);
        QCOMPARE(dialog()->findChild<QLabel *>(QStringLiteral("native-record-title"))->text(),
                 QStringLiteral("Registro"));
        QCOMPARE(dialog()->saveButton()->text(), QStringLiteral("Salvar"));
        QCOMPARE(dialog()->cancelButton()->text(), QStringLiteral("Cancelar"));
        dialog()->saveButton()->click();
        QVERIFY(kWaitFor([this] { return m_result.has_value(); }));
        QVERIFY(m_result->has_value());
        QCOMPARE(kjson::serialize(kjson::Value(**m_result)),
                 QByteArray("{\"a\":\"x\",\"b\":\"2\",\"extra\":5}"));
        // Cancel answers nothing.
        show(setup);
        dialog()->cancelButton()->click();
        QVERIFY(kWaitFor([this] { return m_result.has_value(); }));
        QVERIFY(!m_result->has_value());
    }

    // The required field has no value, so Save has to stop at validation: the message shows,
    // onSave is not called and the dialog gives no answer.
    void requiredFieldStopsTheSave()
    {
        NativeRecordDialog::Setup setup;
        setup.fields = {fieldOf("name", "text", nullptr, true)};
        setup.onSave = [this](kjson::Object) -> QCoro::Task<bool> {
            ++m_saves;
            return [](bool ok) -> QCoro::Task<bool> { co_return ok; }(true);
        };
        show(setup);
        dialog()->saveButton()->click();
        // Lets pending work run first, so that a save started by mistake would already show in
        // m_saves.
        QVERIFY(kSettle());
        auto *message = dialog()->findChild<QLabel *>(QStringLiteral("native-message-name"));
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Preencha este campo."));
        QCOMPARE(m_saves, 0);
        QVERIFY(!m_result);
    }

    // The save hangs on a completion that the test controls, which keeps the dialog in its saving
    // state for as long as the checks need. Until then both buttons are disabled, and Esc or a
    // click on the scrim must change nothing.
    void heldSaveKeepsTheDialogThenCloses()
    {
        KCompletion<bool> release;
        NativeRecordDialog::Setup setup;
        setup.fields = {fieldOf("name", "text", "Ana")};
        // The callback holds a copy of `release`, while the test later completes its own. The
        // waiting save resumes, so the copies share one state.
        setup.onSave = [this, release](kjson::Object) {
            ++m_saves;
            // The coroutine lambda captures nothing and gets the completion as a parameter.
            // Parameters are copied into the coroutine frame, but captures stay in the lambda
            // object, and this temporary one is gone before the save resumes.
            return [](KCompletion<bool> done) -> QCoro::Task<bool> {
                const bool ok = co_await done;
                co_return ok;
            }(release);
        };
        show(setup);
        NativeRecordDialog *d = dialog();
        d->saveButton()->click();
        QVERIFY(kWaitFor([d] { return d->saving(); }));
        QVERIFY(!d->saveButton()->isEnabled());
        QVERIFY(!d->cancelButton()->isEnabled());
        // Esc goes once to the dialog and once to the input, because a key press can arrive by
        // either path and both must be ignored while saving.
        QTest::keyClick(d, Qt::Key_Escape);
        QTest::keyClick(d->form()->inputOf(QStringLiteral("name")), Qt::Key_Escape);
        QVERIFY(scrim());
        QTest::mouseClick(scrim(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(kSettle());
        // Compares the pointer, so a dialog that closed and was replaced by another would fail
        // too.
        QVERIFY(dialog() == d);
        QVERIFY(!m_result);
        release.complete(true);
        QVERIFY(kWaitFor([this] { return m_result.has_value(); }));
        QVERIFY(m_result->has_value());
        QCOMPARE(kjson::str(**m_result, "name"), QStringLiteral("Ana"));
        QCOMPARE(m_saves, 1);
    }

    void refusedOrFailedSaveStaysOpen_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("refused") << false;
        QTest::newRow("failed") << true;
    }
    // A save that answers false and one that throws must leave the same state: dialog open, Save
    // enabled again, typed value kept, no result. They differ only in the snack, which shows the
    // exception's text and stays empty for a refusal.
    void refusedOrFailedSaveStaysOpen()
    {
        QFETCH(bool, throws);
        NativeRecordDialog::Setup setup;
        setup.fields = {fieldOf("name", "text", "Ana")};
        setup.onSave = [throws](kjson::Object) {
            return [](bool fail) -> QCoro::Task<bool> {
                // Thrown inside the coroutine, so the error is kept in the task and comes out
                // where the task is awaited, not where onSave is called.
                if (fail)
                    throw std::runtime_error("sem rede");
                co_return false;
            }(throws);
        };
        show(setup);
        // Changes the default "Ana", so the later check can tell a kept answer from a restored
        // default.
        dialog()->form()->report(QStringLiteral("name"), "Bia");
        dialog()->saveButton()->click();
        QVERIFY(kSettle());
        QVERIFY(dialog());
        QVERIFY(dialog()->saveButton()->isEnabled());
        QCOMPARE(kjson::str(dialog()->values(), "name"), QStringLiteral("Bia"));
        QCOMPARE(m_env->snack(), throws ? QStringLiteral("sem rede") : QString());
        QVERIFY(!m_result);
    }

    void quoteItemsShowAndRemove()
    {
        // A price that is no number counts as 0: "abc" gives "¥0", while the quantity text "3" is
        // shown as it is.
        QCOMPARE(NativeQuoteItems::amountLine(item("Viga", 2, 1500)), QStringLiteral("2 × ¥1500"));
        QCOMPARE(NativeQuoteItems::amountLine(item("Viga", "3", "abc")), QStringLiteral("3 × ¥0"));
        // Stays unset until the list reports, which separates "reported an empty list" from
        // "reported nothing". Deleting the only item must do the former.
        std::optional<QList<kjson::Object>> reported;
        auto *items = new NativeQuoteItems(
            {item("Viga", 2, 1500)}, {},
            [&reported](QList<kjson::Object> next) { reported = std::move(next); });
        m_env->place(items);
        kDrainEvents();
        items->findChild<QToolButton *>(QStringLiteral("native-quote-item-delete"))->click();
        QVERIFY(reported);
        QVERIFY(reported->isEmpty());
    }

    void quoteItemDialog()
    {
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
        // The "item" caption also serves as the title of the item dialog, which is checked below.
        const QHash<QString, QString> labels{
            {QStringLiteral("items"), QStringLiteral("Items")},
            {QStringLiteral("add_item"), QStringLiteral("Add item")},
            {QStringLiteral("item"), QStringLiteral("Item")},
            {QStringLiteral("qty"), QStringLiteral("Qty")},
            {QStringLiteral("unit_price"), QStringLiteral("Unit price")}};
        std::optional<QList<kjson::Object>> reported;
        const QList<kjson::Object> three{item("A", 1, 10), item("B", 2, 20), item("C", 3, 30)};
        auto *items = new NativeQuoteItems(
            three, labels, [&reported](QList<kjson::Object> next) { reported = std::move(next); });
        m_env->place(items);
        kDrainEvents();

        // A new item: quantity 0 is out of range; 1 at price 0 passes.
        items->findChild<QPushButton *>(QStringLiteral("native-quote-items-add"))->click();
        QVERIFY(kWaitFor([this] { return dialog(); }));
        QCOMPARE(dialog()->findChild<QLabel *>(QStringLiteral("native-record-title"))->text(),
                 QStringLiteral("Item"));
        dialog()->form()->report(QStringLiteral("label"), "Chapa");
        dialog()->form()->report(QStringLiteral("qty"), "0");
        dialog()->saveButton()->click();
        QVERIFY(kSettle());
        QCOMPARE(dialog()->findChild<QLabel *>(QStringLiteral("native-message-qty"))->text(),
                 QStringLiteral("Check the allowed range."));
        QVERIFY(!reported);
        dialog()->form()->report(QStringLiteral("qty"), "1");
        dialog()->saveButton()->click();
        QVERIFY(kWaitFor([&reported] { return reported.has_value(); }));
        QCOMPARE(reported->size(), 4);
        // The quantity went through the form and comes back as the text "1"; the untouched price
        // stays the number 0.
        QCOMPARE(kjson::serialize(kjson::Value(reported->last())),
                 QByteArray("{\"label\":\"Chapa\",\"qty\":\"1\",\"unit_price\":0}"));

        // Editing the second: cancel reports nothing; save replaces it, typed values as texts.
        reported.reset();
        // Waits for the first dialog to go, since the next wait for a visible dialog could
        // otherwise be met by the one that is closing.
        QVERIFY(kWaitFor([this] { return !dialog(); }));
        items->findChildren<QToolButton *>(QStringLiteral("native-quote-item-edit")).at(1)->click();
        QVERIFY(kWaitFor([this] { return dialog(); }));
        dialog()->cancelButton()->click();
        QVERIFY(kWaitFor([this] { return !dialog(); }));
        QVERIFY(kSettle());
        QVERIFY(!reported);
        items->findChildren<QToolButton *>(QStringLiteral("native-quote-item-edit")).at(1)->click();
        QVERIFY(kWaitFor([this] { return dialog(); }));
        dialog()->form()->report(QStringLiteral("qty"), "3");
        dialog()->saveButton()->click();
        QVERIFY(kWaitFor([&reported] { return reported.has_value(); }));
        // "Chapa" is missing: the widget still works from the three items it was built with, and
        // adopting a reported list is left to its owner. Only B's quantity turns into a text.
        QCOMPARE(json(*reported), QByteArray("[{\"label\":\"A\",\"qty\":1,\"unit_price\":10},"
                                             "{\"label\":\"B\",\"qty\":\"3\",\"unit_price\":20},"
                                             "{\"label\":\"C\",\"qty\":3,\"unit_price\":30}]"));
    }

    void quoteItemsAsTheExtraEditor()
    {
        NativeRecordDialog::Setup setup;
        setup.fields = {fieldOf("client", "text", "Tejo")};
        kjson::Array list;
        list.push_back(item("Viga", 2, 1500));
        setup.values["items"] = list;
        // The dialog hands the extra editor the current record and a function that takes a changed
        // one. This is how a list that is no plain field gets into the saved values.
        setup.extra = [](const kjson::Object &record, std::function<void(kjson::Object)> change) {
            return new NativeQuoteItems(kjson::objects(kjson::at(record, "items")), {},
                                        [record, change](QList<kjson::Object> next) {
                                            // `change` takes a whole record, so the callback
                                            // copies the one it was built with and replaces only
                                            // "items"; the other keys pass through.
                                            kjson::Object copy = record;
                                            kjson::Array items;
                                            for (const kjson::Object &entry : next)
                                                items.push_back(entry);
                                            copy["items"] = std::move(items);
                                            change(copy);
                                        });
        };
        show(setup);
        QVERIFY(dialog()->findChild<QWidget *>(QStringLiteral("native-quote-item")));
        dialog()->findChild<QToolButton *>(QStringLiteral("native-quote-item-delete"))->click();
        kDrainEvents();
        // The deletion reaches values() before any save, and the emptied list stays as [] instead
        // of losing its key.
        QCOMPARE(kjson::serialize(*kjson::at(dialog()->values(), "items")), QByteArray("[]"));
        dialog()->saveButton()->click();
        QVERIFY(kWaitFor([this] { return m_result.has_value(); }));
        QCOMPARE(kjson::serialize(kjson::Value(**m_result)),
                 QByteArray("{\"client\":\"Tejo\",\"items\":[]}"));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TstNativeRecordDialog)
#include "tst_native_record_dialog.moc"
