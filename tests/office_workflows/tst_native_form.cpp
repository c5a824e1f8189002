/*
 * Drives the native form and its companion widgets inside a test window, acting on their inputs as
 * a user would and checking what they report. For the form tests, form() builds the fields from
 * JSON and points both m_form and the file-wide s_form at them, so it has to run before input().
 * An edit travels from the input to the change callback, which records the whole record and hands
 * it back through setForm. Environment and recorded changes start afresh for each test function
 * and data row, and cleanup() also removes the file picker a test installed.
 */
#include "screen_test_env.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "kits/login/login.h"
#include "screens/office_workflows/office_workflows.h"

#include "l10n/s.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <QTest>
#include <QToolButton>

namespace {

kjson::Object objectOf(const char *json)
{
    return kjson::parse(QByteArray(json)).value().as_object();
}

// The JSON root has to be an array. kjson::objects takes a pointer, so the parsed value is kept in
// a local whose address can be taken.
QList<kjson::Object> specsOf(const char *json)
{
    const kjson::Value parsed = kjson::parse(QByteArray(json)).value();
    return kjson::objects(&parsed);
}

/// Counts what a confirmation gave.
QCoro::Task<void> askInto(QWidget *context, std::shared_ptr<std::optional<bool>> out)
{
    // `out` is a shared pointer taken by value, so the coroutine frame holds its own share and the
    // answer has a place to go even if the test has already returned. The optional stays empty
    // until the dialog is answered, which tells "not yet" from "no".
    QCoro::Task<bool> asking = workflowConfirm(
        context, QStringLiteral("Sair"), QStringLiteral("Perder tudo?"), QStringLiteral("Sair?"));
    const bool answer = co_await std::move(asking);
    *out = answer;
}

// Gives a null image for anything without the PNG data prefix, including the empty string that
// stands for no signature.
QImage imageOf(const QString &dataUrl)
{
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!dataUrl.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(dataUrl.mid(prefix.size()).toLatin1()), "PNG");
}

// The form built last. It lives outside the class so that the input() template can reach it, and
// it is valid only while that form's environment exists: call form() first in each test that uses
// input().
NativeFormFields *s_form = nullptr;

// Gives null when the key has no input or its input is of another class, so asking for a type also
// pins which widget a field type is built with.
template <typename T>
T *input(const char *key)
{
    return qobject_cast<T *>(s_form->inputOf(QString::fromLatin1(key)));
}

} // namespace

class TstNativeForm : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // A QPointer turns null by itself once the host is destroyed, for instance when the
    // environment goes down.
    QPointer<QWidget> m_host;
    NativeFormFields *m_form = nullptr;
    // Collects the records of every form built in one test: init() empties the list, form() does
    // not.
    QList<kjson::Object> m_changes;
    // The change callback reads these specs at the time of an edit, so they have to describe the
    // form that is currently shown.
    QList<kjson::Object> m_fields;
    bool m_applyBack = true;

    /// A form of `fields` and `values` laid out `width` pixels wide; every change is recorded
    /// and applied back under the same identity, as a caller does.
    NativeFormFields *form(const char *fields, const char *values = "{}", int width = 420,
                           bool singleColumn = false)
    {
        m_host = new QWidget;
        m_env->place(m_host);
        m_form = new NativeFormFields(m_host);
        s_form = m_form;
        m_fields = specsOf(fields);
        // singleColumn is captured by value because the parameter is gone when an edit arrives.
        // The callback calls setForm while the form is still reporting that edit, so the form has
        // to bear being set from inside its own report.
        m_form->setOnChanged([this, singleColumn](const kjson::Object &record) {
            m_changes << record;
            if (m_applyBack)
                m_form->setForm(QStringLiteral("f"), m_fields, record, true, singleColumn);
        });
        m_form->setForm(QStringLiteral("f"), m_fields, objectOf(values), true, singleColumn);
        resize(width);
        return m_form;
    }
    // The height is asked for twice: once to show the form, and again after the events have run,
    // so that the final geometry comes from the form as shown and not from the first estimate.
    void resize(int width)
    {
        m_form->setGeometry(0, 0, width, m_form->heightForWidth(width));
        m_form->show();
        kDrainEvents();
        m_form->setGeometry(0, 0, width, m_form->heightForWidth(width));
        kDrainEvents();
    }
    // Searches the whole window, so it also finds pickers and dialogs opened outside the form.
    // Null means the widget does not exist; a hidden one is still found.
    QWidget *find(const QString &name) const { return m_env->window->findChild<QWidget *>(name); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        m_changes.clear();
        m_applyBack = true;
    }
    void cleanup()
    {
        // The installed picker can be a local of the test that has just ended. cleanup() runs
        // after a failed check too, so the next test does not meet a pointer to a destroyed
        // object.
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    void sectionsAndWidths()
    {
        const char *fields =
            "[{\"name\":\"a\",\"section\":\"A\"},{\"name\":\"b\",\"section\":\"A\"},"
            "{\"name\":\"c\",\"section\":\"B\",\"type\":\"textarea\"},"
            "{\"name\":\"d\",\"section\":\"A\",\"type\":\"select\"},"
            "{\"name\":\"h\",\"type\":\"hidden\"}]";
        form(fields, "{\"h\":\"keep\"}", 599);
        // Sections come in the order of their first field, and later fields join them: "d" goes to
        // A although "c" of B stands between. The hidden "h" has neither section nor box.
        QCOMPARE(m_form->sectionTitles(), (QStringList{"A", "B"}));
        QCOMPARE(m_form->sectionKeys(), (QList<QStringList>{{"a", "b", "d"}, {"c"}}));
        QVERIFY(!m_form->boxOf("h"));
        for (const char *key : {"a", "b", "c", "d"})
            QCOMPARE(m_form->boxOf(key)->width(), 599);
        // The breakpoint lies between 599 and 600. At 600 a column is (600 - 14) / 2 = 293 wide
        // and the second starts at 307, while the textarea keeps the full width.
        resize(600);
        QCOMPARE(m_form->boxOf("a")->width(), (600 - 14) / 2);
        QCOMPARE(m_form->boxOf("b")->width(), (600 - 14) / 2);
        QCOMPARE(m_form->boxOf("b")->x(), (600 - 14) / 2 + 14);
        QCOMPARE(m_form->boxOf("a")->y(), m_form->boxOf("b")->y());
        QCOMPARE(m_form->boxOf("c")->width(), 600);
        // The last argument asks for a single column, which holds even at 900, well above the
        // breakpoint.
        m_form->setForm(QStringLiteral("f"), m_fields, {}, true, true);
        resize(900);
        QCOMPARE(m_form->boxOf("a")->width(), 900);
        // Only hidden fields: nothing shows.
        m_form->setForm(QStringLiteral("g"), specsOf("[{\"name\":\"h\",\"type\":\"hidden\"}]"),
                        objectOf("{\"h\":1}"), true);
        QVERIFY(m_form->sectionTitles().isEmpty());
        // A hidden field shows nothing, but its value has to stay in the record, or it would be
        // lost when the form is saved.
        QCOMPARE(kjson::integer(m_form->values(), "h"), 1);
    }

    void validation_data()
    {
        QTest::addColumn<QByteArray>("spec");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message");
        // The lower bound is a number and the upper one a text, so the rows also cover both ways
        // of writing a limit.
        const QByteArray range("{\"name\":\"n\",\"type\":\"number\",\"min\":1,\"max\":\"10\"}");
        const QString outside = QStringLiteral("Check the allowed range.");
        const QString missing = QStringLiteral("Complete this field.");
        // The comma is read as a decimal point: 0.5 is below 1. Without that the text would count
        // as letters and pass, as the row below shows.
        QTest::newRow("below, decimal comma")
            << range << QByteArray("{\"n\":\"0,5\"}") << "en" << outside;
        QTest::newRow("below, Portuguese") << range << QByteArray("{\"n\":\"0,5\"}") << "pt"
                                           << QStringLiteral("Confira o valor permitido.");
        // The bounds belong to the range: 10 passes, 10.5 does not.
        QTest::newRow("upper bound") << range << QByteArray("{\"n\":\"10\"}") << "en" << QString();
        QTest::newRow("above") << range << QByteArray("{\"n\":\"10.5\"}") << "en" << outside;
        // The range check speaks up only for text that reads as a number. Letters give no message,
        // and neither does an empty field that is not required.
        QTest::newRow("letters") << range << QByteArray("{\"n\":\"abc\"}") << "en" << QString();
        QTest::newRow("empty") << range << QByteArray("{\"n\":\"\"}") << "en" << QString();
        QTest::newRow("required blank") << QByteArray("{\"name\":\"t\",\"required\":true}")
                                        << QByteArray("{\"t\":\"  \"}") << "en" << missing;
        // A null in the record falls back to the value in the spec, so the field counts as filled.
        QTest::newRow("required, spec value")
            << QByteArray("{\"name\":\"t\",\"required\":true,\"value\":\"x\"}")
            << QByteArray("{\"t\":null}") << "en" << QString();
        QTest::newRow("required in Japanese")
            << QByteArray("{\"name\":\"t\",\"required\":true}") << QByteArray("{}") << "jp"
            << QStringLiteral("この項目を入力してください。");
        QTest::newRow("required select")
            << QByteArray("{\"name\":\"s\",\"type\":\"select\",\"required\":true}")
            << QByteArray("{\"s\":\"\"}") << "en" << missing;
        // The texts are read from the key with the _i18n suffix. One language with text is enough,
        // even when the session's own language is blank.
        QTest::newRow("i18n with only Japanese")
            << QByteArray("{\"name\":\"title\",\"type\":\"i18n\",\"required\":true}")
            << QByteArray("{\"title_i18n\":{\"jp\":\"祭り\",\"pt\":\"\"}}") << "pt" << QString();
        QTest::newRow("i18n all blank")
            << QByteArray("{\"name\":\"title\",\"type\":\"i18n\",\"required\":true}")
            << QByteArray("{\"title_i18n\":{\"pt\":\" \"}}") << "en" << missing;
        // Required has no effect on a checkbox: an unticked one passes without a message.
        QTest::newRow("checkbox has no validator")
            << QByteArray("{\"name\":\"c\",\"type\":\"checkbox\",\"required\":true}")
            << QByteArray("{}") << "en" << QString();
    }
    void validation()
    {
        QFETCH(QByteArray, spec);
        QFETCH(QByteArray, values);
        QFETCH(QString, lang);
        QFETCH(QString, message);
        // The check is called on the class with a spec and a record, so no form is built. An empty
        // message means the value is accepted.
        QCOMPARE(NativeFormFields::validateField(objectOf(spec.constData()),
                                                 objectOf(values.constData()), lang),
                 message);
    }

    void validateShowsMessages()
    {
        form("[{\"name\":\"t\",\"required\":true},{\"name\":\"u\"}]");
        QVERIFY(!m_form->validate());
        // isVisible() is true only when the parents are shown as well, which form() has seen to.
        QVERIFY(find(QStringLiteral("native-message-t"))->isVisible());
        QVERIFY(!find(QStringLiteral("native-message-u"))->isVisible());
        // The typed text reaches the record through the change callback, so the second validate()
        // sees "x", passes and takes the message away.
        QTest::keyClicks(input<QLineEdit>("t"), "x");
        QVERIFY(m_form->validate());
        QVERIFY(!find(QStringLiteral("native-message-t"))->isVisible());
    }

    void edits()
    {
        // The name "m[]" is used without its brackets: the input, the given value and the reported
        // value are all found under "m".
        form("[{\"name\":\"m[]\",\"type\":\"select\",\"multiple\":true,\"options\":"
             "[{\"value\":\"a\",\"label\":\"A\"},{\"value\":\"b\",\"label\":\"B\"},{\"value\":"
             "\"c\",\"label\":\"C\"}]},"
             "{\"name\":\"ok\",\"type\":\"checkbox\"},{\"name\":\"pw\",\"type\":\"password\"},"
             "{\"name\":\"s\",\"type\":\"radio\",\"options\":[{\"value\":1,\"label\":\"Um\"},"
             "{\"value\":2,\"label\":\"Dois\",\"disabled\":true}]},"
             "{\"name\":\"ro\",\"type\":\"multi\"}]",
             "{\"m\":[\"b\"],\"ok\":\"1\",\"pw\":\"secret\",\"s\":2}");
        QList<QPushButton *> chips;
        for (QPushButton *button : m_form->inputOf("m")->findChildren<QPushButton *>())
            chips << button;
        QCOMPARE(chips.size(), 3);
        QVERIFY(chips.at(1)->isChecked());
        chips.at(0)->click();
        // A picked value is added at the end, so the list follows the order of picking, b then a,
        // and not that of the options.
        QCOMPARE(kjson::serialize(*kjson::at(m_changes.last(), "m")), QByteArray("[\"b\",\"a\"]"));
        // The stored text "1" counts as ticked, but the edit reports a real boolean.
        auto *check = input<QCheckBox>("ok");
        QVERIFY(check->isChecked());
        check->click();
        QCOMPARE(kjson::serialize(*kjson::at(m_changes.last(), "ok")), QByteArray("false"));
        // The stored password is not put into the input, so it starts empty and what is typed
        // replaces the old value.
        auto *password = input<QLineEdit>("pw");
        QCOMPARE(password->text(), QString());
        QTest::keyClicks(password, "n1");
        QCOMPARE(kjson::str(m_changes.last(), "pw"), QStringLiteral("n1"));
        auto *combo = input<QComboBox>("s");
        // A disabled option that is already the value is still shown as the current one; it just
        // cannot be picked from the list.
        QCOMPARE(combo->currentText(), QStringLiteral("Dois"));
        const auto *model = qobject_cast<const QStandardItemModel *>(combo->model());
        QVERIFY(model && !model->item(1)->isEnabled());
        // activated is the signal a user's choice sends, and changing the index from code would
        // not send it. The option's number 1 is reported as the text "1".
        emit combo->activated(0);
        QCOMPARE(kjson::serialize(*kjson::at(m_changes.last(), "s")), QByteArray("\"1\""));
        // Every report carries the whole record.
        QCOMPARE(kjson::str(m_changes.last(), "pw"), QStringLiteral("n1"));
    }

    void typingKeepsTheInput()
    {
        form("[{\"name\":\"title\"},{\"name\":\"note\",\"type\":\"textarea\"}]",
             "{\"title\":\"Fe\"}");
        // hasFocus() below holds only in an active window, so the test waits for activation before
        // it types.
        QVERIFY(QTest::qWaitForWindowActive(m_env->window.get()));
        auto *line = input<QLineEdit>("title");
        line->setFocus();
        line->setCursorPosition(2);
        const int created = m_form->createdInputs();
        QTest::keyClicks(line, "ira");
        // Each of the three keystrokes is reported and applied back under the same identity. The
        // line edit has to come through as the same object, with its focus and the cursor after
        // the fifth letter; building it anew would break typing after one key.
        QCOMPARE(m_changes.size(), 3);
        QCOMPARE(kjson::str(m_changes.last(), "title"), QStringLiteral("Feira"));
        QCOMPARE(input<QLineEdit>("title"), line);
        QCOMPARE(line->text(), QStringLiteral("Feira"));
        QCOMPARE(line->cursorPosition(), 5);
        QVERIFY(line->hasFocus());
        QCOMPARE(m_form->createdInputs(), created);
        // A new identity builds every input again.
        m_form->setForm(QStringLiteral("other"), m_fields, m_changes.last(), true);
        QCOMPARE(m_form->createdInputs(), created + 2);
    }

    void disabledAndReadOnly()
    {
        form("[{\"name\":\"d\",\"type\":\"date\",\"readonly\":true,\"value\":\"2024-05-01\"},"
             "{\"name\":\"x\",\"disabled\":true},{\"name\":\"m\",\"type\":\"checkbox\","
             "\"multiple\":true,"
             "\"readonly\":true,\"options\":[{\"value\":\"a\",\"label\":\"A\"}]}]");
        QCOMPARE(input<QLineEdit>("d")->text(), QStringLiteral("2024-05-01"));
        // A read-only date must not open its picker. The events are run first, so that a picker
        // opening late would be noticed.
        QTest::mouseClick(input<QLineEdit>("d"), Qt::LeftButton);
        kDrainEvents();
        QVERIFY(!find(QStringLiteral("native-date-picker")));
        QVERIFY(!m_form->boxOf("x")->isEnabled());
        QVERIFY(!m_form->inputOf("m")->findChild<QPushButton *>()->isEnabled());
        // Neither building the form, spec value included, nor the click on the read-only field may
        // count as a change.
        QVERIFY(m_changes.isEmpty());
    }

    void dates()
    {
        form("[{\"name\":\"at\",\"type\":\"datetime-local\",\"value\":\"2024-05-01T09:05\"}]");
        // Clicks the field and waits for the calendar, and is used twice: the second pass also
        // shows that a cancelled pick leaves the field ready to open again.
        auto open = [this] {
            QTest::mouseClick(input<QLineEdit>("at"), Qt::LeftButton);
            return kWaitFor([this] { return find(QStringLiteral("native-date-picker-calendar")); });
        };
        QVERIFY(open());
        auto *calendar = m_env->window->findChild<QCalendarWidget *>(
            QStringLiteral("native-date-picker-calendar"));
        QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 1));
        calendar->setSelectedDate(QDate(2024, 6, 2));
        qobject_cast<QAbstractButton *>(find(QStringLiteral("native-date-picker-ok")))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("time-picker-edit")); }));
        // Accepting the day leads to a second step for the time, which starts from the field's own
        // 09:05.
        auto *time = m_env->window->findChild<QDateTimeEdit *>(QStringLiteral("time-picker-edit"));
        QCOMPARE(time->time(), QTime(9, 5));
        // Cancelling the time drops the picked day as well.
        qobject_cast<QAbstractButton *>(find(QStringLiteral("time-picker-cancel")))->click();
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("time-picker")); }));
        // Running the remaining events gives a late report the chance to appear before the list is
        // checked for being empty.
        kDrainEvents();
        QVERIFY(m_changes.isEmpty());

        QVERIFY(open());
        m_env->window->findChild<QCalendarWidget *>(QStringLiteral("native-date-picker-calendar"))
            ->setSelectedDate(QDate(2024, 6, 2));
        qobject_cast<QAbstractButton *>(find(QStringLiteral("native-date-picker-ok")))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("time-picker-edit")); }));
        m_env->window->findChild<QDateTimeEdit *>(QStringLiteral("time-picker-edit"))
            ->setTime(QTime(14, 30));
        qobject_cast<QAbstractButton *>(find(QStringLiteral("time-picker-ok")))->click();
        // The record changes once, after both steps are accepted, and joins day and time without
        // seconds: 2024-06-02T14:30.
        QVERIFY(kWaitFor([this] { return !m_changes.isEmpty(); }));
        QCOMPARE(kjson::str(m_changes.last(), "at"), QStringLiteral("2024-06-02T14:30"));
        QCOMPARE(input<QLineEdit>("at")->text(), QStringLiteral("2024-06-02T14:30"));
    }

    void languages()
    {
        form("[{\"name\":\"title\",\"type\":\"i18n\",\"label\":\"Título\"}]",
             "{\"title\":\"Plain\",\"title_i18n\":{\"pt\":\"Feira\",\"en\":\"Fair\"}}");
        // An English session edits English first.
        auto *area = input<QPlainTextEdit>("title");
        QCOMPARE(area->toPlainText(), QStringLiteral("Fair"));
        auto *picker =
            m_env->window->findChild<VelmarLangPicker *>(QStringLiteral("native-lang-title"));
        QVERIFY(picker);
        // Calls the picker's callback directly instead of opening its list. The input is then
        // looked up again, since the switch may have replaced it.
        picker->settings().onChanged(QStringLiteral("jp"));
        kDrainEvents();
        // Japanese has no text yet, and the area stays empty: neither the plain value nor another
        // language is offered as if it were the translation.
        QCOMPARE(input<QPlainTextEdit>("title")->toPlainText(), QString());
        input<QPlainTextEdit>("title")->setPlainText(QStringLiteral("祭り"));
        // The new language is added behind the existing ones, and the Portuguese and English texts
        // are kept.
        QCOMPARE(kjson::serialize(*kjson::at(m_changes.last(), "title_i18n")),
                 QByteArray("{\"pt\":\"Feira\",\"en\":\"Fair\",\"jp\":\"祭り\"}"));
        // An empty map shows the plain value.
        form("[{\"name\":\"title\",\"type\":\"i18n\"}]", "{\"title\":\"Plain\"}");
        QCOMPARE(input<QPlainTextEdit>("title")->toPlainText(), QStringLiteral("Plain"));
    }

    void files()
    {
        // Stands in for the system dialog: it answers with the prepared paths and keeps the
        // options it was asked with, so the test can check both directions.
        class Picker final : public KFilePicker {
        public:
            QStringList paths;
            KPickOptions asked;
            QCoro::Task<QStringList> choose(KPickOptions options) override
            {
                asked = options;
                co_return paths;
            }
        } picker;
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.png"));
        const QString b = dir.filePath(QStringLiteral("b.png"));
        for (const QString &path : {a, b}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kPng(Qt::red));
        }
        picker.paths = {a, b};
        KFilePicker::setInstance(&picker);
        form("[{\"name\":\"plan\",\"type\":\"file\",\"accept\":\"image/*\",\"multiple\":true}]",
             "{\"plan\":[{\"path\":\"/x/old.pdf\",\"name\":\"old.pdf\"},3]}");
        // The stored list holds one object and a stray 3, which gets no line. The labels are
        // siblings of the button that inputOf returns, hence the search from its parent.
        QCOMPARE(m_form->inputOf("plan")
                     ->parentWidget()
                     ->findChildren<QLabel *>(QStringLiteral("native-file-line"))
                     .size(),
                 1);
        qobject_cast<QPushButton *>(m_form->inputOf("plan"))->click();
        QVERIFY(kWaitFor([this] { return !m_changes.isEmpty(); }));
        QVERIFY(picker.asked.multiple);
        QCOMPARE(int(picker.asked.kind), int(KPickOptions::Kind::Images));
        const QList<kjson::Object> files = kjson::objects(kjson::at(m_changes.last(), "plan"));
        // Two files, not three: the picked ones take the place of old.pdf instead of joining it.
        QCOMPARE(files.size(), 2);
        QCOMPARE(kjson::str(files.at(1), "name"), QStringLiteral("b.png"));
        QCOMPARE(kjson::str(files.at(1), "path"), b);
    }

    void signature()
    {
        QStringList reported;
        auto *host = new QWidget;
        m_env->place(host);
        // The field is built without a form. Its callback writes to the local `reported`, so that
        // list has to outlive the events sent here.
        auto *field = new NativeSignatureField(
            QStringLiteral("Assinatura"), [&reported](const QString &data) { reported << data; },
            true, host);
        field->setGeometry(0, 0, 302, field->sizeHint().height());
        field->show();
        kDrainEvents();
        QWidget *pad = field->pad();
        QCOMPARE(pad->height(), 180);
        QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(40, 40));
        // One tap alone does not make a signature, so the report is an empty string.
        QCOMPARE(reported, QStringList{QString()});
        // A second tap: two dots.
        QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(200, 120));
        QImage dots = imageOf(reported.last());
        // The image leaves out a border of one pixel on each side: 180 high gives 178, and a tap
        // at (40, 40) lands on pixel (39, 39).
        QCOMPARE(dots.size(), QSize(pad->width() - 2, 178));
        QVERIFY(qGray(dots.pixel(39, 39)) < 128);
        QVERIFY(qGray(dots.pixel(199, 119)) < 128);
        // (120, 80) lies halfway between the two taps, so it would be dark if the dots were joined
        // by a line.
        QVERIFY(qGray(dots.pixel(120, 80)) > 200);
        // A drag draws a line.
        QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(10, 150));
        // The event is built by hand to say that the left button is held during the move: a move
        // has no changed button, only held ones.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 150), pad->mapToGlobal(QPointF(100, 150)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pad, &move);
        QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(100, 150));
        // The drag ran from x 10 to 100 at y 150, so pixel (60, 149) lies in the middle of the
        // line.
        QVERIFY(qGray(imageOf(reported.last()).pixel(60, 149)) < 128);
        // Clear, then a disabled pad ignores input.
        field->clearButton()->click();
        QCOMPARE(reported.last(), QString());
        field->setEditable(false);
        const qsizetype before = reported.size();
        QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(40, 40));
        // Clear is covered by the disabled state too: neither the tap nor the button may add a
        // report.
        field->clearButton()->click();
        QCOMPARE(reported.size(), before);
        // One image pixel per logical pixel, rounded up, whatever the screen density.
        const QList<QList<QPointF>> strokes{{QPointF(1, 1), QPointF(1.5, 1.5), QPointF(9, 9)}};
        // The width 300.4 becomes 301, so no part of a stroke at the edge is cut off. An area
        // without width gives an empty string instead of an image.
        QCOMPARE(imageOf(NativeSignatureField::encode(strokes, QSizeF(300.4, 178))).size(),
                 QSize(301, 178));
        QCOMPARE(NativeSignatureField::encode(strokes, QSizeF(0, 178)), QString());
    }

    void body()
    {
        auto *host = new QWidget;
        m_env->place(host);
        auto *page = new WorkflowBody(host);
        auto *child = new QWidget;
        child->setMinimumHeight(100);
        page->addChild(child);
        auto *side = new QWidget;
        side->setMinimumHeight(40);
        page->setSide(side);
        page->show();
        // Sets the width with the height the page asks for at that width, then runs the events so
        // that the positions read below are final.
        const auto at = [&](int width) {
            page->setGeometry(0, 0, width, page->heightForWidth(width));
            kDrainEvents();
        };
        // The breakpoint lies between 959 and 960: below it the side goes under the column at the
        // column's full width, from it on the two stand beside each other.
        at(959);
        QVERIFY(!page->sideBeside());
        QCOMPARE(side->width(), page->column()->width());
        QVERIFY(side->y() > page->column()->geometry().bottom());
        at(960);
        QVERIFY(page->sideBeside());
        QCOMPARE(side->width(), WorkflowBody::kSideWidth);
        QCOMPARE(side->y(), page->column()->y());
        // QRect's right() is the last pixel inside, so the 1 gives the outer edge, which leaves a
        // margin of 16 to the page's 960.
        QCOMPARE(side->geometry().right() + 1 + 16, 960);
        at(2400);
        // The content stops growing at 1440 and is centred. The column takes 1440 - 12 - 310 =
        // 1118 and starts at (2400 - 1440) / 2 = 480.
        QCOMPARE(page->column()->width() + 12 + 310, 1440);
        QCOMPARE(page->column()->x(), (2400 - 1440) / 2);
    }

    void images_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("resolved");
        // The environment's own origin: relative addresses are completed with it, and an absolute
        // one has to match it in scheme, host and port.
        const QString base = QStringLiteral("https://acme.brisel.test");
        QTest::newRow("path") << "/files/logo.png" << base + "/files/logo.png";
        QTest::newRow("relative") << "files/logo.png" << base + "/files/logo.png";
        QTest::newRow("absolute") << base + "/a.png" << base + "/a.png";
        // An empty result means the address is refused. The host is the right one here, but the
        // scheme differs.
        QTest::newRow("plain http") << "http://acme.brisel.test/a.png" << QString();
        QTest::newRow("other host") << "https://evil.test/a.png" << QString();
        QTest::newRow("other port") << "https://acme.brisel.test:8443/a.png" << QString();
        QTest::newRow("blank") << "  " << QString();
    }
    void images()
    {
        QFETCH(QString, url);
        QFETCH(QString, resolved);
        QCOMPARE(WorkflowImage(url, 40).resolved(), resolved);
    }

    void imageRequest()
    {
        // The answer is registered before the widgets exist, so the request finds it whenever the
        // image starts loading.
        m_env->server->on("GET", QStringLiteral("/files/logo.png"),
                          KScript::raw(200, "image/png", kPng(Qt::blue)));
        auto *host = new QWidget;
        m_env->place(host);
        auto *own = new WorkflowImage(QStringLiteral("/files/logo.png"), 40, host);
        auto *other =
            new WorkflowImage(QStringLiteral("https://acme.brisel.test:8443/x.png"), 40, host);
        own->show();
        other->show();
        QVERIFY(
            kWaitFor([this] { return !m_env->server->requestsTo("/files/logo.png").isEmpty(); }));
        // After the first request the test waits until things are quiet, to give the refused image
        // time to send one too. The count of one below relies on that.
        QVERIFY(kSettle());
        // The image request carries the session's authorization header, which is why addresses of
        // another origin must not be loaded.
        QCOMPARE(m_env->server->requestsTo("/files/logo.png").first().header("authorization"),
                 QByteArray("Bearer T"));
        QCOMPARE(m_env->server->requests().size(), 1);
        // A refused image takes up no room in the layout, although 40 was asked for.
        QCOMPARE(other->size(), QSize(0, 0));
    }

    void heroAndErrors()
    {
        WorkflowHero bare(QStringLiteral("Eventos"), QString());
        QVERIFY(bare.findChild<QWidget *>(QStringLiteral("workflow-hero-title")));
        // With an empty subtitle and no actions these parts are not created at all, rather than
        // created and hidden.
        QVERIFY(!bare.findChild<QWidget *>(QStringLiteral("workflow-hero-subtitle")));
        QVERIFY(!bare.findChild<QWidget *>(QStringLiteral("workflow-hero-actions")));
        workflowError(m_env->navigator,
                      std::make_exception_ptr(KApiError(QStringLiteral("sem_permissao"), 403,
                                                        QStringLiteral("forbidden"))));
        // The client's code word is for the log: the shared text for the status shows.
        QCOMPARE(m_env->snack(), S::t(QStringLiteral("common_forbidden")));
        // A plain text is shown as it is, in contrast to the exception above, whose message is
        // replaced.
        workflowError(m_env->navigator, QStringLiteral("Fim antes do início"));
        QCOMPARE(m_env->snack(), QStringLiteral("Fim antes do início"));
    }

    void confirmation()
    {
        auto result = std::make_shared<std::optional<bool>>();
        // The coroutine is started without being waited for; the test has to go on so that it can
        // answer the dialog itself.
        kDetach(askInto(m_env->navigator, result), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("workflow-confirm-ok")); }));
        QCOMPARE(
            qobject_cast<QPushButton *>(find(QStringLiteral("workflow-confirm-cancel")))->text(),
            QStringLiteral("Cancel"));
        // Dismissing the dialog without a button counts as a no, and the waiting coroutine still
        // gets its answer.
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kWaitFor([result] { return result->has_value(); }));
        QCOMPARE(**result, false);
        // The optional is emptied, since otherwise the wait after the second dialog would end at
        // once on the first answer.
        result->reset();
        kDetach(askInto(m_env->navigator, result), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("workflow-confirm-ok")); }));
        qobject_cast<QPushButton *>(find(QStringLiteral("workflow-confirm-ok")))->click();
        QVERIFY(kWaitFor([result] { return result->has_value(); }));
        QCOMPARE(**result, true);
    }
};

// These tests create widgets, so they need the QApplication that QTEST_MAIN provides in a program
// with Qt Widgets.
QTEST_MAIN(TstNativeForm)
#include "tst_native_form.moc"
