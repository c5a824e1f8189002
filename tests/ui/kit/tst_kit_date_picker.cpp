/*
 * Drives the date picker as a user would, mainly by keyboard, and compares the value its task
 * finally delivers. Each test opens a picker over a fresh window, waits until the focus is inside
 * it, sends keys to whatever holds the focus, and then waits for the result. The result has two
 * layers: the outer one is filled when the task ends, the inner one is empty when the picker was
 * cancelled. Motion is switched off for the whole run, so animations do not delay the steps.
 */
#include "../runtime/task_probe.h"
#include "test_support.h"

#include "l10n/s.h"
#include "ui/kit/date_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>

#include <memory>

namespace {

using Mode = KDatePickerOptions::Mode;

/// Presses keys on whatever has the focus, one after the other.
void press(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    // The focus is looked up again for each key, because a key may move it, as Enter does when it
    // goes from the years to the months. A failed check here leaves only this helper; the calling
    // test goes on.
    for (const auto &[key, modifiers] : keys) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, modifiers);
    }
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

} // namespace

class TstKitDatePicker : public QObject {
    Q_OBJECT
private:
    // Parent of the pickers, made anew before each test and destroyed after it, so a picker left
    // open by a failed test does not reach the next one.
    std::unique_ptr<QWidget> m_window;

    // Gives back the open picker, or null if none was created, which is why callers check it
    // before use.
    KDatePicker *openPicker(KDatePickerOptions options,
                            std::shared_ptr<std::optional<std::optional<KDatePick>>> *result)
    {
        *result = kTrack(KDatePicker::pick(m_window.get(), std::move(options)));
        // The picker is searched right after pick() was called, so it has to exist by the time
        // that call comes back.
        auto *picker = m_window->findChild<KDatePicker *>();
        if (picker) {
            QCoreApplication::processEvents();
            // press() sends to the focused widget, so keys sent before the focus has moved into
            // the picker would go elsewhere.
            kWaitFor([&] {
                return QApplication::focusWidget() &&
                       picker->isAncestorOf(QApplication::focusWidget());
            });
        }
        return picker;
    }

private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }
    void init()
    {
        S::setLang(QStringLiteral("en"));
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 700);
        m_window->show();
        m_window->activateWindow();
        // QApplication::focusWidget() gives null while no window of the program is active, and the
        // keyboard tests rest on it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void dayByKeyboard()
    {
        KDatePickerOptions options;
        options.initial = QDate(2025, 3, 7);
        std::shared_ptr<std::optional<std::optional<KDatePick>>> result;
        KDatePicker *picker = openPicker(options, &result);
        QVERIFY(picker);
        QCOMPARE(KOverlayHost::find(m_window.get())->count(), 1);
        QCOMPARE(picker->findChild<QLabel *>("date-picker-value")->text(),
                 QLocale(QLocale::English).toString(QDate(2025, 3, 7), QLocale::ShortFormat));
        // Right goes from the 7th to the 8th, Down one week on to the 15th, and Enter accepts that
        // day.
        press({{Qt::Key_Right, kNone}, {Qt::Key_Down, kNone}, {Qt::Key_Return, kNone}});
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(**result, (KDatePick{QDate(2025, 3, 15), {}, {}}));
        // The overlay may close a little after the result arrives, so its count is waited for.
        QVERIFY(kWaitFor([&] { return KOverlayHost::find(m_window.get())->count() == 0; }));
    }

    void rangeByKeyboardAndPointer()
    {
        KDatePickerOptions options;
        options.mode = Mode::Range;
        options.initial = QDate(2025, 4, 10);
        options.initialEnd = QDate(2025, 4, 12);
        std::shared_ptr<std::optional<std::optional<KDatePick>>> result;
        KDatePicker *picker = openPicker(options, &result);
        QVERIFY(picker);
        QCOMPARE(picker->current(), (KDatePick{QDate(2025, 4, 10), QDate(2025, 4, 12), {}}));
        // Enter marks the first day, three days on Enter marks the last and accepts.
        press({{Qt::Key_Right, kNone}, {Qt::Key_Return, kNone}});
        // The first Enter starts a new range: both ends are the 11th and the old end on the 12th
        // is dropped. Nothing is accepted yet.
        QCOMPARE(picker->current(), (KDatePick{QDate(2025, 4, 11), QDate(2025, 4, 11), {}}));
        QVERIFY(!result->has_value());
        press({{Qt::Key_Right, kNone},
               {Qt::Key_Right, kNone},
               {Qt::Key_Right, kNone},
               {Qt::Key_Return, kNone}});
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(**result, (KDatePick{QDate(2025, 4, 11), QDate(2025, 4, 14), {}}));
    }

    void monthYearFirstInJapanese()
    {
        S::setLang(QStringLiteral("jp"));
        KDatePickerOptions options;
        options.mode = Mode::Month;
        options.yearFirst = true;
        options.initial = QDate(2024, 11, 20);
        options.minimum = QDate(2020, 1, 1);
        options.maximum = QDate(2026, 2, 28);
        std::shared_ptr<std::optional<std::optional<KDatePick>>> result;
        KDatePicker *picker = openPicker(options, &result);
        QVERIFY(picker);
        auto *years = picker->findChild<QListWidget *>("date-picker-years");
        QVERIFY(years->isVisible());
        // Both limits count, so 2020 to 2026 makes seven years, although 2026 offers only January
        // and February.
        QCOMPARE(years->count(), 7);
        QCOMPARE(years->currentItem()->text(), QString("2024"));
        // A year alone is no answer in this mode; accepting becomes possible once the months are
        // shown.
        QVERIFY(!picker->canAccept());
        // Down to 2025, Enter goes on to its months, on the month the picker started with.
        press({{Qt::Key_Down, kNone}, {Qt::Key_Return, kNone}});
        QVERIFY(kWaitFor(
            [&] { return picker->findChild<QWidget *>("date-picker-months")->isVisible(); }));
        // The month is kept from the initial date and the day set to the first: 20 November 2024
        // with 2025 chosen gives 1 November 2025.
        QCOMPARE(picker->shownMonth(), QDate(2025, 11, 1));
        QCOMPARE(picker->findChild<QPushButton *>("date-picker-month-1")->text(),
                 QLocale(QLocale::Japanese).standaloneMonthName(1, QLocale::ShortFormat));
        // Right moves one month; Down would pass the last allowed month and stays.
        press({{Qt::Key_Right, kNone}, {Qt::Key_Down, kNone}});
        QCOMPARE(picker->shownMonth(), QDate(2025, 12, 1));
        // Up goes three months back to September 2025, and Page Up a whole year to September 2024.
        press({{Qt::Key_Up, kNone}, {Qt::Key_PageUp, kNone}});
        QCOMPARE(picker->shownMonth(), QDate(2024, 9, 1));
        QVERIFY(picker->findChild<QPushButton *>("date-picker-month-9")->isChecked());
        press({{Qt::Key_Return, kNone}});
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(**result, (KDatePick{QDate(2024, 9, 1), {}, {}}));
    }

    void dayWithTimeAndLimits()
    {
        KDatePickerOptions options;
        options.withTime = true;
        options.initial = QDate(2030, 1, 1); // after the last allowed day
        options.minimum = QDate(2024, 1, 1);
        options.maximum = QDate(2025, 6, 30);
        options.initialTime = QTime(9, 30);
        std::shared_ptr<std::optional<std::optional<KDatePick>>> result;
        KDatePicker *picker = openPicker(options, &result);
        QVERIFY(picker);
        // An initial day outside the limits is moved to the nearest allowed one, here the maximum.
        QCOMPARE(picker->current().date, QDate(2025, 6, 30));
        auto *time = picker->findChild<QTimeEdit *>("date-picker-time");
        QCOMPARE(time->displayFormat(), QString("HH:mm"));
        // Set directly on the field, so the focus stays where it was and the keys below still go
        // to the days.
        time->setTime(QTime(14, 5));
        // Moving past the last day stays on it; Ctrl+Enter accepts from anywhere.
        press({{Qt::Key_Right, kNone}, {Qt::Key_Return, Qt::ControlModifier}});
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(**result, (KDatePick{QDate(2025, 6, 30), {}, QTime(14, 5)}));
        QCOMPARE((*result)->value().dateTime(), QDateTime(QDate(2025, 6, 30), QTime(14, 5)));
    }

    void escapeAndCancelGiveNothing()
    {
        // Both ways out run in the same window, one after the other.
        for (const bool escape : {true, false}) {
            std::shared_ptr<std::optional<std::optional<KDatePick>>> result;
            KDatePicker *picker = openPicker({}, &result);
            QVERIFY(picker);
            if (escape)
                press({{Qt::Key_Escape, kNone}});
            else
                picker->findChild<QPushButton *>("date-picker-cancel")->click();
            QVERIFY(kWaitFor([&] { return result->has_value(); }));
            // The task has ended but holds no date, which is how a caller tells a cancelled picker
            // from an accepted one.
            QVERIFY(!result->value().has_value());
            // The old picker must be gone before the next round, or findChild() in openPicker()
            // could return it in place of the new one.
            QVERIFY(kWaitFor([&] { return !m_window->findChild<KDatePicker *>(); }));
        }
    }
};

// Supplies main() with the application object the widgets need. The generated file is included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstKitDatePicker)
#include "tst_kit_date_picker.moc"
