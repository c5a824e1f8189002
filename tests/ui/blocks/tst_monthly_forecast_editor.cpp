/*
 * Drives the forecast editor through real widgets and checks what it displays and which JSON it
 * hands to its save callback. A Rig puts one editor in a test window and records each result the
 * callback receives as serialized bytes. Tests find widgets by object name, click through the
 * dialog, then move a manual clock forward, because a confirmed save goes out only after a 250 ms
 * wait. The clock has to exist before the click on confirm, so that the wait runs on test time.
 */
#include "manual_clock.h"
#include "screen_test_env.h"
#include "test_support.h"

#include "ui/blocks/monthly_forecast_editor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Takes the object by value so the coroutine frame owns it, while the list is only pointed to and
// must outlive the call. The co_return makes this a coroutine although it never suspends.
QCoro::Task<void> record(QList<QByteArray> *calls, kjson::Object result)
{
    calls->append(kjson::serialize(result));
    co_return;
}

kjson::Object fixture()
{
    return kFixtureJson(QStringLiteral("blocks/forecast_editor.json")).as_object();
}

// Holds one editor and the results it sent. The save callback captures this, so a Rig has to stay
// where it was built. The QPointer becomes null when the editor is destroyed, which lets a test
// delete the editor early.
struct Rig : KScreenTestEnv {
    QList<QByteArray> calls;
    QPointer<MonthlyForecastEditor> editor;

    explicit Rig(kjson::Object data = fixture(), bool saving = false) : KScreenTestEnv({800, 900})
    {
        editor = new MonthlyForecastEditor(std::move(data), saving, [this](kjson::Object r) {
            return record(&calls, std::move(r));
        });
        place(editor);
        (void)kSettle();
    }
    template <typename T = QWidget>
    [[nodiscard]] T *find(const QString &name) const
    {
        // Searches the whole window and gives null when nothing matches. Names such as
        // monthly-forecast-notice occur in several sections, so use text() with a parent widget
        // for those.
        return window->findChild<T *>(name);
    }
    [[nodiscard]] QString text(QWidget *in, const QString &name) const
    {
        // A missing parent or label yields a marker string, so a comparison fails with a readable
        // difference instead of dereferencing null.
        auto *label = in ? in->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Requires an enabled button, then settles so that a dialog opened or closed by the click is
    // in place for the next lookup. A failed QVERIFY returns from this helper only; the calling
    // test carries on.
    void click(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        QVERIFY2(button && button->isEnabled(), qPrintable(name));
        button->click();
        QVERIFY(kSettle());
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests build their own Rig, so no recorded call carries over from one to
// another.
class TestMonthlyForecastEditor : public QObject {
    Q_OBJECT
private slots:
    void states()
    {
        {
            // With both sections off, the editor builds no card at all and asks for no height.
            kjson::Object data = fixture();
            data["logistics"].as_object()["enabled"] = false;
            data["cards"].as_object()["enabled"] = "true"; // only exactly true counts
            Rig rig(data);
            QVERIFY(!rig.find(QStringLiteral("monthly-forecast-card")));
            QCOMPARE(rig.editor->sizeHint().height(), 0);
        }
        {
            Rig rig;
            QWidget *visa = rig.find(QStringLiteral("monthly-forecast-VISA"));
            QWidget *jcb = rig.find(QStringLiteral("monthly-forecast-JCB"));
            QWidget *amex = rig.find(QStringLiteral("monthly-forecast-AMEX"));
            QVERIFY(visa && jcb && amex);
            QCOMPARE(rig.text(visa, QStringLiteral("monthly-forecast-manual")),
                     QStringLiteral("手入力: ¥1,200,000"));
            // A card without a manual amount shows a dash and offers save but no clear, as there
            // is nothing to clear.
            QCOMPARE(rig.text(jcb, QStringLiteral("monthly-forecast-manual")),
                     QStringLiteral("手入力: —"));
            QVERIFY(rig.find(QStringLiteral("monthly-forecast-save-JCB")));
            QVERIFY(!rig.find(QStringLiteral("monthly-forecast-clear-JCB")));
            QVERIFY(rig.find(QStringLiteral("monthly-forecast-clear-VISA")));
            // A card whose statement is already finalized explains this in a notice and loses its
            // save button.
            QCOMPARE(rig.text(amex, QStringLiteral("monthly-forecast-notice")),
                     QStringLiteral("明細確定済みのため変更できません。"));
            QVERIFY(!rig.find(QStringLiteral("monthly-forecast-save-AMEX")));
            // This brand is a JSON number in the data; its digits still form the object name.
            QVERIFY(rig.find(QStringLiteral("monthly-forecast-save-12")));
            // Plain text format keeps any markup in the title from being rendered.
            QCOMPARE(rig.find<QLabel>(QStringLiteral("monthly-forecast-cards-title"))->textFormat(),
                     Qt::PlainText);
            // While a save is running the buttons stay in place but are disabled, unlike the
            // read-only case below, where they are absent.
            rig.editor->setSaving(true);
            QVERIFY(kSettle());
            for (const char *name :
                 {"monthly-forecast-save-VISA", "monthly-forecast-clear-VISA",
                  "monthly-forecast-save-JCB", "monthly-forecast-save-logistics"})
                QVERIFY(!rig.find<QAbstractButton>(QString::fromLatin1(name))->isEnabled());
        }
        {
            // Without edit rights the amounts and the history remain readable; only the save and
            // clear buttons go.
            kjson::Object data = fixture();
            data["can_edit"] = false;
            Rig rig(data);
            QVERIFY(rig.find(QStringLiteral("monthly-forecast-VISA")));
            QVERIFY(!rig.find(QStringLiteral("monthly-forecast-save-VISA")));
            QVERIFY(!rig.find(QStringLiteral("monthly-forecast-clear-VISA")));
            QVERIFY(rig.find(QStringLiteral("monthly-forecast-history-VISA")));
        }
        {
            kjson::Object data = fixture();
            // Swaps in the fixture's invoiced variant: the notice says the invoice amount replaces
            // the forecast, and saving is no longer offered.
            data["logistics"] = data["logistics_invoiced"];
            Rig rig(data);
            QWidget *logistics = rig.find(QStringLiteral("monthly-forecast-logistics"));
            QCOMPARE(rig.text(logistics, QStringLiteral("monthly-forecast-notice")),
                     QStringLiteral("請求書の金額が予測に代わります。"));
            QVERIFY(!rig.find(QStringLiteral("monthly-forecast-save-logistics")));
        }
    }

    void saves_data()
    {
        // The expected bytes are compared exactly, so key order matters, and amounts travel as
        // strings rather than numbers.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("grouped") << "monthly-forecast-save-VISA"
                                 << "1,200,000"
                                 << QByteArray("{\"action\":\"card_forecast_save\",\"amount\":"
                                               "\"1200000\",\"brand\":\"VISA\",\"note\":\"\"}");
        QTest::newRow("spaces and yen")
            << "monthly-forecast-save-VISA" << QString::fromUtf8("¥ 1 200\u3000000")
            << QByteArray("{\"action\":\"card_forecast_save\",\"amount\":\"1200000\",\"brand\":"
                          "\"VISA\",\"note\":\"\"}");
        // Full-width digits are accepted and sent as typed, not converted to ASCII; the expected
        // bytes are the same four characters in UTF-8.
        QTest::newRow("full-width") << "monthly-forecast-save-JCB" << QString::fromUtf8("１２００")
                                    << QByteArray("{\"action\":\"card_forecast_save\",\"amount\":"
                                                  "\"\xef\xbc\x91\xef\xbc\x92\xef\xbc\x90\xef\xbc"
                                                  "\x90\",\"brand\":\"JCB\",\"note\":\"\"}");
        // An empty field is valid input and sends a null amount, the same value that the clear
        // dialog sends.
        QTest::newRow("empty") << "monthly-forecast-save-VISA"
                               << ""
                               << QByteArray("{\"action\":\"card_forecast_save\",\"amount\":null,"
                                             "\"brand\":\"VISA\",\"note\":\"\"}");
        // The logistics section has its own action and sends no brand key.
        QTest::newRow("logistics") << "monthly-forecast-save-logistics"
                                   << "5000"
                                   << QByteArray("{\"action\":\"logistics_forecast_save\","
                                                 "\"amount\":\"5000\",\"note\":\"\"}");
        // The brand keeps its JSON type: 12 goes back as a number, not as "12".
        QTest::newRow("number brand") << "monthly-forecast-save-12"
                                      << "7"
                                      << QByteArray("{\"action\":\"card_forecast_save\",\"amount\":"
                                                    "\"7\",\"brand\":12,\"note\":\"\"}");
    }
    void saves()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        Rig rig;
        KManualClock clock;
        rig.click(button);
        auto *amount = rig.find<QLineEdit>(QStringLiteral("monthly-forecast-amount"));
        QVERIFY(amount);
        // The hint only guides input methods; it doesn't stop commas or spaces from reaching the
        // field.
        QCOMPARE(amount->inputMethodHints(), Qt::ImhDigitsOnly);
        // The field takes focus by itself after the dialog opens, possibly with a delay, hence the
        // wait.
        QVERIFY(kWaitFor([&] { return amount->hasFocus(); }));
        // Replaces whatever the dialog prefilled, which is what makes the empty row really empty.
        amount->setText(typed);
        rig.click(QStringLiteral("monthly-forecast-confirm"));
        QVERIFY(!rig.find(QStringLiteral("monthly-forecast-amount")) ||
                rig.overlays()->count() == 0);
        QCOMPARE(rig.overlays()->count(), 0);
        // Pins the wait from both sides: nothing is sent at 249 ms, and exactly one result at 250
        // ms. The dialog has already closed by then.
        clock.advance(std::chrono::milliseconds(249));
        QVERIFY(kSettle());
        QVERIFY(rig.calls.isEmpty());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kSettle());
        QCOMPARE(rig.calls, QList<QByteArray>{sent});
    }

    void startsWithTheManualAmount()
    {
        Rig rig;
        rig.click(QStringLiteral("monthly-forecast-save-VISA"));
        // The field is prefilled with bare digits, whereas the card label shows the same amount as
        // ¥1,200,000.
        QCOMPARE(rig.find<QLineEdit>(QStringLiteral("monthly-forecast-amount"))->text(),
                 QStringLiteral("1200000"));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("monthly-forecast-confirm-text"))->text(),
                 QStringLiteral("VISA の予測を VISA に設定しますか？"));
    }

    void invalidAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal") << "12.5";
        QTest::newRow("negative") << "-3";
    }
    void invalidAmounts()
    {
        QFETCH(QString, typed);
        Rig rig;
        KManualClock clock;
        rig.click(QStringLiteral("monthly-forecast-save-VISA"));
        rig.find<QLineEdit>(QStringLiteral("monthly-forecast-amount"))->setText(typed);
        rig.click(QStringLiteral("monthly-forecast-confirm"));
        auto *error = rig.find<QLabel>(QStringLiteral("monthly-forecast-error"));
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("金額は整数で入力してください。"));
        // A rejected amount keeps the dialog open so it can be corrected.
        QCOMPARE(rig.overlays()->count(), 1);
        // Goes well past the 250 ms wait to show that no save was queued.
        clock.advance(std::chrono::milliseconds(1000));
        QVERIFY(kSettle());
        QVERIFY(rig.calls.isEmpty());
    }

    void clearing()
    {
        Rig rig;
        KManualClock clock;
        rig.click(QStringLiteral("monthly-forecast-clear-VISA"));
        // The clear dialog replaces the amount field with a label but still takes a note.
        QVERIFY(!rig.find(QStringLiteral("monthly-forecast-amount")));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("monthly-forecast-clearing"))->text(),
                 QStringLiteral("手入力をクリア"));
        QCOMPARE(rig.find<QAbstractButton>(QStringLiteral("monthly-forecast-confirm"))->text(),
                 QStringLiteral("手入力をクリア"));
        rig.find<QPlainTextEdit>(QStringLiteral("monthly-forecast-note"))
            ->setPlainText(QStringLiteral("終了"));
        rig.click(QStringLiteral("monthly-forecast-confirm"));
        clock.advance(std::chrono::milliseconds(250));
        QVERIFY(kSettle());
        // Clearing is an ordinary save with a null amount, and the note goes out as unescaped
        // UTF-8.
        QCOMPARE(rig.calls,
                 QList<QByteArray>{
                     QByteArray("{\"action\":\"card_forecast_save\",\"amount\":null,\"brand\":"
                                "\"VISA\",\"note\":\"") +
                     QStringLiteral("終了").toUtf8() + "\"}"});
        rig.calls.clear();
        // The logistics clear dialog words its confirm button differently from the card one.
        rig.click(QStringLiteral("monthly-forecast-clear-logistics"));
        QCOMPARE(rig.find<QAbstractButton>(QStringLiteral("monthly-forecast-confirm"))->text(),
                 QStringLiteral("クリア"));
    }

    void nothingSaved_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("editor closed within the wait") << 2;
    }
    void nothingSaved()
    {
        QFETCH(int, how);
        Rig rig;
        KManualClock clock;
        rig.click(QStringLiteral("monthly-forecast-save-VISA"));
        if (how == 0) {
            rig.click(QStringLiteral("monthly-forecast-cancel"));
        } else if (how == 1) {
            // The key goes to the amount field rather than through click(), so the test has to
            // settle by itself.
            QTest::keyClick(rig.find(QStringLiteral("monthly-forecast-amount")), Qt::Key_Escape);
            QVERIFY(kSettle());
        } else {
            rig.click(QStringLiteral("monthly-forecast-confirm"));
            // Confirming has started the wait; destroying the editor before it ends must drop the
            // pending save.
            delete rig.editor;
        }
        QCOMPARE(rig.overlays()->count(), 0);
        clock.advance(std::chrono::milliseconds(1000));
        QVERIFY(kSettle());
        QVERIFY(rig.calls.isEmpty());
    }

    void noteLimit()
    {
        QCOMPARE(MonthlyForecastEditor::limitCodePoints(QString(300, u'a'), 255).size(), 255);
        // A surrogate pair counts once and is never split.
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
        // This is 254 letters plus two emoji: 256 code points but 258 UTF-16 units. Cutting to 255
        // code points keeps one whole emoji, so the result has a size() of 256.
        QString text = QString(254, u'a') + emoji + emoji;
        const QString kept = MonthlyForecastEditor::limitCodePoints(text, 255);
        QCOMPARE(kept, QString(254, u'a') + emoji);
        // Here 253 letters and one emoji make 254 code points, under the limit, so all 255 UTF-16
        // units survive.
        QCOMPARE(MonthlyForecastEditor::limitCodePoints(QString(253, u'a') + emoji, 255).size(),
                 255);
        Rig rig;
        rig.click(QStringLiteral("monthly-forecast-save-VISA"));
        auto *note = rig.find<QPlainTextEdit>(QStringLiteral("monthly-forecast-note"));
        note->setPlainText(text);
        QCOMPARE(note->toPlainText(), kept);
        // The counter shows 255 although the kept text has 256 UTF-16 units, so it too counts code
        // points.
        QCOMPARE(rig.find<QLabel>(QStringLiteral("monthly-forecast-note-counter"))->text(),
                 QStringLiteral("255/255"));
    }

    void history()
    {
        Rig rig;
        auto *toggle = rig.find<QToolButton>(QStringLiteral("monthly-forecast-history-VISA"));
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("変更履歴"));
        QWidget *visa = rig.find(QStringLiteral("monthly-forecast-VISA"));
        auto *lines = visa->findChild<QWidget *>(QStringLiteral("monthly-forecast-history-lines"));
        // The lines exist from the start and are merely hidden until the toggle is clicked.
        QVERIFY(lines && !lines->isVisible());
        toggle->click();
        QVERIFY(kSettle());
        QVERIFY(lines->isVisible());
        QStringList shown;
        for (QLabel *line :
             lines->findChildren<QLabel *>(QStringLiteral("monthly-forecast-history-line")))
            shown.append(line->text());
        // The newer entry comes first, and an entry that removed the amount shows the clear
        // wording in its place.
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("2026-03-02 09:14 · 山田 花子 · ¥1,200,000 · "
                                             "キャンペーン分"),
                              QStringLiteral("2026-02-27 17:40 · 佐藤 一郎 · クリア · 見直し")}));
        QWidget *twelve = rig.find(QStringLiteral("monthly-forecast-12"));
        auto *line = twelve->findChild<QLabel *>(QStringLiteral("monthly-forecast-history-line"));
        // An entry without a note ends after the amount, with no trailing separator. The label can
        // be read while its history is still collapsed.
        QCOMPARE(line->text(), QStringLiteral("2026-03-01 08:00 · Ana Lima · ¥80,000"));
    }
};

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestMonthlyForecastEditor)
#include "tst_monthly_forecast_editor.moc"
