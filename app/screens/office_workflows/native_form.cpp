/*
 * Builds a form of widgets from JSON field specs and keeps the entered values in one JSON object,
 * which it hands on after each change. setForm matches specs to existing inputs by key and kind,
 * makeInput creates what is new, applyInput brings each input up to date, and relayout regroups
 * the boxes only when sections, keys, kinds or the column choice change. Edits flow back through
 * report, which updates m_values before it calls the listener. The flag m_applying keeps the text
 * areas from reporting text set by code as an edit. The pickers run as coroutines and check the
 * form again after each wait, since it may have gone.
 */
#include "core/json_read.h"
#include "screens/office_workflows/model/native_field.h"
#include "screens/office_workflows/office_workflows.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "core/lang.h"
#include "kits/login/login.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/placing_layout.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cmath>

namespace native_form {

// These kinds take a whole row even in a two-column form. makeInput stores the answer as the box's
// nativeFull property, which FieldsLayout reads.
bool isFullWidth(const QString &kind)
{
    return kind == u"textarea" || kind == u"i18n" || kind == u"file" || kind == u"signature" ||
           kind == u"checkbox" || kind == u"multi";
}

// The kinds edited in a QLineEdit. validateField uses the same list to decide which kinds get its
// text checks, so a kind added here changes both places.
bool isLineKind(const QString &kind)
{
    return kind == u"text" || kind == u"number" || kind == u"email" || kind == u"tel" ||
           kind == u"password" || kind == u"date" || kind == u"datetime-local";
}

// A value that is no array gives an empty list, so a single plain string counts as nothing chosen.
QStringList chosenOf(const kjson::Value &value)
{
    QStringList out;
    if (const kjson::Array *list = value.if_array())
        for (const kjson::Value &item : *list)
            out << kjson::str(&item);
    return out;
}

// A tick may be stored as true, the number 1 or the string "1". Everything else is unticked,
// including 2, "true" and null.
bool isTicked(const kjson::Value &value)
{
    if (value.is_bool())
        return value.get_bool();
    if (value.is_number())
        return value.to_number<double>() == 1;
    return value.is_string() && value.get_string() == "1";
}

/// A decimal number from its text ("," read as "."), or nothing.
std::optional<double> decimal(const QString &text)
{
    QString copy = text;
    // Every comma is replaced, so "12,5" gives 12.5, while "1,234.5" becomes "1.234.5" and does
    // not read as a number.
    copy.replace(u',', u'.');
    bool ok = false;
    const double out = copy.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(out))
        return std::nullopt;
    return out;
}

QString requiredText(const QString &lang)
{
    return workflow::wt(lang, QStringLiteral("Preencha este campo."),
                        QStringLiteral("この項目を入力してください。"),
                        QStringLiteral("Complete this field."),
                        QStringLiteral("Punan ang field na ito."));
}

QString rangeText(const QString &lang)
{
    return workflow::wt(lang, QStringLiteral("Confira o valor permitido."),
                        QStringLiteral("入力範囲を確認してください。"),
                        QStringLiteral("Check the allowed range."),
                        QStringLiteral("Tingnan ang tamang range."));
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

/// The rows of a group: a full-width field alone, other fields two per row from 600 pixels.
class FieldsLayout final : public KPlacingLayout {
public:
    explicit FieldsLayout(QWidget *parent) : KPlacingLayout(parent) {}
    bool singleColumn = false;

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    // The preferred height is the one that belongs to the preferred width of 400, so the two
    // agree.
    [[nodiscard]] QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }
    [[nodiscard]] QSize minimumSize() const override { return QSize(0, 0); }

private:
    static int heightOf(QLayoutItem *item, int width)
    {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }
    // Walks the items once, one row per step, and returns the total height. With apply false it
    // only measures, so measuring and placing share the same arithmetic and cannot drift apart.
    int place(const QRect &rect, bool apply) const override
    {
        const int width = rect.width();
        const QPoint origin = rect.topLeft();
        const bool two = !singleColumn && width >= NativeFormFields::kTwoColumnsFrom;
        // With a gap of 12, for instance, a width of 600 would give halves of 294. An odd
        // remainder leaves one pixel unused at the right edge.
        const int half = (width - NativeFormFields::kGap) / 2;
        int y = 0;
        bool first = true;
        for (qsizetype i = 0; i < items().size(); ++i) {
            QLayoutItem *item = items().at(i);
            const bool full =
                !two || (item->widget() && item->widget()->property("nativeFull").toBool());
            QLayoutItem *pair = nullptr;
            // A half-width field pairs with the next one only if that is half width too; otherwise
            // it stays alone in the left half. The kinds text, textarea, date therefore take three
            // rows.
            if (!full && i + 1 < items().size()) {
                QLayoutItem *next = items().at(i + 1);
                if (!(next->widget() && next->widget()->property("nativeFull").toBool()))
                    pair = next;
            }
            if (!first)
                y += NativeFormFields::kGap;
            first = false;
            const int w = full ? width : half;
            int h = heightOf(item, w);
            // The row advances by the taller of the two, while each item keeps its own height, so
            // the shorter one sits at the top and is not stretched.
            if (pair)
                h = std::max(h, heightOf(pair, half));
            if (apply) {
                item->setGeometry(QRect(origin + QPoint(0, y), QSize(w, heightOf(item, w))));
                if (pair)
                    pair->setGeometry(QRect(origin + QPoint(half + NativeFormFields::kGap, y),
                                            QSize(half, heightOf(pair, half))));
            }
            y += h;
            // The partner has its place in this row already, so the loop steps over it.
            if (pair)
                ++i;
        }
        return y;
    }
};

/// Opens the date picker (and the time picker for `withTime`) on a field and reports the
/// result while the form is still shown.
QCoro::Task<void> pickDate(QPointer<NativeFormFields> form, QString key, bool withTime,
                           QString current)
{
    if (!form)
        co_return;
    // Text that is no full date and time is tried again by its first ten characters, so
    // "2024-05-03 noon" opens on 3 May at midnight. Empty or unreadable text opens on the present
    // moment.
    QDateTime start = QDateTime::fromString(current, Qt::ISODate);
    if (!start.isValid()) {
        const QDate day = QDate::fromString(current.left(10), Qt::ISODate);
        start = day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime::currentDateTime();
    }
    KDatePickerOptions options;
    options.initial = start.date();
    options.minimum = QDate(2000, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    options.objectName = QStringLiteral("native-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(form, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The wait gave control back to the event loop, so the form may have been deleted or hidden
    // meanwhile. A pick without a result ends here as well and leaves the field as it was.
    if (!form || !picked || !form->isVisible())
        co_return;
    QString text = picked->date.toString(QStringLiteral("yyyy-MM-dd"));
    if (withTime) {
        // For a date-time field the date alone is not reported: without a time nothing changes.
        // The picker starts from the old time cut to the minute, and the result reads like
        // "2024-05-03T09:05".
        QCoro::Task<std::optional<QTime>> timing =
            kPickTime(form, QTime(start.time().hour(), start.time().minute()));
        const std::optional<QTime> time = co_await std::move(timing);
        if (!form || !time || !form->isVisible())
            co_return;
        text += QStringLiteral("T") + twoDigits(time->hour()) + QStringLiteral(":") +
                twoDigits(time->minute());
    }
    if (form->inputOf(key)) // the field may have gone meanwhile
        form->report(key, kjson::jstr(text));
}

} // namespace native_form

/// One field's controls. Owned by the form.
struct NativeFormInput {
    QString key;
    QString kind;
    NativeField spec;
    // Holds the field's other widgets, so deleting the box removes them too. Which of the pointers
    // below are set depends on the kind, and applyInput chooses its branch by testing them.
    QWidget *box = nullptr;
    QWidget *input = nullptr;
    KKitLabel *caption = nullptr;
    QLabel *message = nullptr;
    QLabel *counter = nullptr;
    QLineEdit *line = nullptr;
    QPlainTextEdit *area = nullptr;
    QComboBox *combo = nullptr;
    QCheckBox *check = nullptr;
    QWidget *chipsHost = nullptr;
    QPushButton *fileButton = nullptr;
    QVBoxLayout *fileLines = nullptr;
    NativeSignatureField *signature = nullptr;
    VelmarLangPicker *language = nullptr;
    // The options that the combo or the chips were last built from; they are rebuilt only when the
    // spec's signature differs.
    QString optionsSig;
    // The date text last written to the line, compared in applyInput so that an unchanged value is
    // not set again.
    QString shownDate;
    // The language whose text is in the area. It starts empty, so the first applyInput with a
    // language code fills the area, and later edits are stored under this code.
    QString shownLang;
    // Marks an input that a spec of the running setForm pass has taken, so that no second spec
    // takes it.
    bool claimed = false;

    ~NativeFormInput()
    {
        // Deferred, because an input can go while one of its own widgets is still sending a
        // signal, for example when the listener answers a change with a form of another identity.
        if (box)
            box->deleteLater();
    }
};

namespace native_form {

/// Opens the date picker when a read-only date input is pressed.
class DateOpener final : public QObject {
public:
    DateOpener(QObject *parent, std::function<void()> open)
        : QObject(parent), m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Return and Space open the picker just as a mouse release does, so the field also works
        // by keyboard. Other keys go on to the line edit.
        if (event->type() == QEvent::MouseButtonRelease ||
            (event->type() == QEvent::KeyPress &&
             (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
              static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space))) {
            // Called through a copy, so the callable stays alive even if opening the picker
            // deletes this object.
            const auto open = m_open;
            open();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_open;
};

// Gives the area a fixed height from the document's line count, kept between the two limits. With
// limits 2 and 5, one line still gets room for two, and seven lines get room for five with a
// scroll bar.
void fitTextArea(QPlainTextEdit *area, int minLines, int maxLines)
{
    const QFontMetrics metrics(area->font());
    const int wanted = int(area->document()->lineCount());
    const int lines = std::clamp(wanted, minLines, maxLines);
    // Frame, the style sheet's padding and the document's own margin, above and below.
    const int chrome = 2 * (area->frameWidth() + KTheme::kInputPadding +
                            int(std::ceil(area->document()->documentMargin())));
    area->setVerticalScrollBarPolicy(wanted > maxLines ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(lines * metrics.lineSpacing() + chrome);
}

} // namespace native_form

// ---- NativeFormFields

NativeFormFields::NativeFormFields(QWidget *parent)
    : QWidget(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("native-form"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets the form's height follow wrapped captions and the change between one and two columns;
    // heightForWidth passes the question on to the column.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Stands below the full definition of NativeFormInput, which the unique pointers in m_inputs need
// to delete their objects.
NativeFormFields::~NativeFormFields() = default;

void NativeFormFields::setOnChanged(std::function<void(const kjson::Object &)> onChanged)
{
    m_onChanged = std::move(onChanged);
}

int NativeFormFields::heightForWidth(int width) const
{
    return m_column->totalHeightForWidth(width);
}

// Null for a key without an input, hidden fields included; pickDate takes that as the sign that
// its field has gone. With a repeated key the first input wins.
QWidget *NativeFormFields::inputOf(const QString &key) const
{
    for (const auto &input : m_inputs)
        if (input->key == key)
            return input->input;
    return nullptr;
}

QWidget *NativeFormFields::boxOf(const QString &key) const
{
    for (const auto &input : m_inputs)
        if (input->key == key)
            return input->box;
    return nullptr;
}

// The user's edits of all kinds end here. The form's own values are updated first, so a listener
// that calls back into the form already finds the new value.
void NativeFormFields::report(const QString &key, kjson::Value value)
{
    kjson::Object next = m_values;
    next[kjson::jstr(key)] = std::move(value);
    m_values = next;
    if (m_onChanged) {
        // Copied because the listener may replace m_onChanged while it runs. It gets the local
        // object for a similar reason: a setForm call from inside it overwrites m_values.
        const auto onChanged = m_onChanged;
        onChanged(next);
    }
}

// Creates the widgets and connections of one field and leaves captions, options and enabling to
// applyInput, which setForm calls right after. Several callbacks hold a raw pointer to the input.
// That address stays the same when the unique pointer moves from list to list, so a kept input
// goes on working and reads its newest spec.
std::unique_ptr<NativeFormInput> NativeFormFields::makeInput(const NativeField &spec)
{
    using namespace native_form;
    auto made = std::make_unique<NativeFormInput>();
    NativeFormInput &in = *made;
    in.key = spec.key;
    in.kind = spec.kind;
    in.spec = spec;
    ++m_created;
    in.box = new QWidget(this);
    in.box->setObjectName(QStringLiteral("native-field-") + in.key);
    in.box->setProperty("nativeFull", isFullWidth(in.kind));
    QSizePolicy boxPolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    boxPolicy.setHeightForWidth(true);
    in.box->setSizePolicy(boxPolicy);
    auto *column = new QVBoxLayout(in.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    const QString key = in.key;
    // Guards the callbacks that go on after a wait or are called by another object. Connections
    // with the form as receiver can use this, since they end with it.
    QPointer<NativeFormFields> self(this);
    const bool bold = in.kind == u"i18n" || in.kind == u"multi" || in.kind == u"file";
    // The checkbox and the signature show the caption themselves, so they get no label above.
    if (in.kind != u"checkbox" && in.kind != u"signature") {
        in.caption = new KKitLabel(QString(), bold ? 14 : 13, bold ? QFont::Bold : QFont::Medium,
                                   bold ? KTheme::kText : KRole::kTextMuted);
        in.caption->setTextFormat(Qt::PlainText);
        in.caption->setWordWrap(true);
        column->addWidget(in.caption);
    }
    if (isLineKind(in.kind)) {
        in.line = new QLineEdit;
        in.input = in.line;
        if (in.kind == u"password")
            in.line->setEchoMode(QLineEdit::Password);
        if (in.kind == u"number")
            in.line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        else if (in.kind == u"email")
            in.line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        else if (in.kind == u"tel")
            in.line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        const kjson::Value current = spec.current(m_values);
        // A password already in the values is left out of the line, which starts empty; the value
        // itself stays until something is typed.
        if (in.kind != u"password")
            in.line->setText(kjson::str(&current));
        if (in.kind == u"date" || in.kind == u"datetime-local") {
            // With typing off, a date comes only from the picker or from new values given to the
            // form.
            in.line->setReadOnly(true);
            in.line->setCursor(Qt::PointingHandCursor);
            in.shownDate = kjson::str(&current);
            const bool withTime = in.kind == u"datetime-local";
            NativeFormInput *raw = made.get();
            in.line->installEventFilter(new DateOpener(in.line, [self, raw, key, withTime] {
                if (!self || self->m_applying)
                    return;
                // Checked at each press and not when the filter is installed, because the spec and
                // the enabled state can change while the input is kept.
                const bool editable = self->m_enabled && !raw->spec.disabled && !raw->spec.readonly;
                if (!editable)
                    return;
                const kjson::Value now = raw->spec.current(self->m_values);
                kDetach(pickDate(self, key, withTime, kjson::str(&now)),
                        QStringLiteral("picking a date"));
            }));
        } else {
            // textEdited is sent for the user's typing and not for setText, so no m_applying check
            // is needed here.
            QObject::connect(in.line, &QLineEdit::textEdited, this,
                             [this, key](const QString &text) { report(key, kjson::jstr(text)); });
        }
    } else if (in.kind == u"textarea") {
        in.area = new QPlainTextEdit;
        in.input = in.area;
        in.area->setTabChangesFocus(true);
        const kjson::Value current = spec.current(m_values);
        in.area->setPlainText(kjson::str(&current));
        fitTextArea(in.area, 2, 5);
        QPlainTextEdit *area = in.area;
        NativeFormInput *raw = made.get();
        QObject::connect(in.area, &QPlainTextEdit::textChanged, this, [this, key, area, raw] {
            fitTextArea(area, 2, 5);
            if (m_applying)
                return;
            QString text = area->toPlainText();
            const qint64 limit = raw->spec.maxLength;
            // QPlainTextEdit has no length limit of its own, so the text is cut here. With a limit
            // of 5, "abcdefg" becomes "abcde" and the cursor goes to the end. The flag silences
            // the nested textChanged, so the cut text is reported once. A limit below 1 means
            // none.
            if (limit >= 1 && text.size() > limit) {
                text.truncate(limit);
                m_applying = true;
                area->setPlainText(text);
                area->moveCursor(QTextCursor::End);
                m_applying = false;
            }
            report(key, kjson::jstr(text));
        });
    } else if (in.kind == u"select") {
        in.combo = new QComboBox;
        in.input = in.combo;
        in.combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        in.combo->setMinimumContentsLength(6);
        QComboBox *combo = in.combo;
        // activated is sent for the user's choice and not for setCurrentIndex. The reported value
        // is the option's item data, not its label.
        QObject::connect(in.combo, &QComboBox::activated, this, [this, key, combo](int index) {
            report(key, kjson::jstr(combo->itemData(index).toString()));
        });
    } else if (in.kind == u"multi") {
        in.chipsHost = new QWidget;
        in.input = in.chipsHost;
        // The layout stays empty here; applyInput gets it back through layout() and adds the
        // chips.
        new KFlowLayout(in.chipsHost, 8, 6);
    } else if (in.kind == u"checkbox") {
        in.check = new QCheckBox;
        in.input = in.check;
        // clicked, unlike toggled, is not sent for setChecked, so applyInput can set the tick
        // without a report.
        QObject::connect(in.check, &QCheckBox::clicked, this,
                         [this, key](bool on) { report(key, kjson::Value(on)); });
    } else if (in.kind == u"file") {
        in.fileButton = new QPushButton;
        in.input = in.fileButton;
        in.fileButton->setProperty("kind", QStringLiteral("outlined"));
        in.fileButton->setIcon(KIcons::named(QStringLiteral("attach_file"), KRole::kAccent));
        in.fileButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        NativeFormInput *raw = made.get();
        QObject::connect(in.fileButton, &QPushButton::clicked, this, [self, raw, key] {
            KPickOptions options;
            options.kind = raw->spec.accept.contains(u"image") ? KPickOptions::Kind::Images
                                                               : KPickOptions::Kind::Files;
            options.multiple = raw->spec.multiple;
            options.title = raw->spec.caption;
            // The coroutine gets its data as parameters, not as captures. Parameters are copied
            // into the coroutine's frame, while captures live in the lambda object, which is gone
            // when the wait ends.
            kDetach(
                [](QPointer<NativeFormFields> form, QString field,
                   KPickOptions asked) -> QCoro::Task<void> {
                    QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(asked));
                    const KPickResult picked = co_await std::move(picking);
                    // An empty pick leaves the earlier files in place. Otherwise the new list
                    // replaces them as a whole, also in a field that takes several.
                    if (!form || picked.files.isEmpty() || !form->isVisible())
                        co_return;
                    kjson::Array files;
                    for (const QString &path : picked.files) {
                        kjson::Object file;
                        file["path"] = kjson::jstr(path);
                        file["name"] = kjson::jstr(QFileInfo(path).fileName());
                        files.push_back(std::move(file));
                    }
                    form->report(field, files);
                }(self, key, options),
                QStringLiteral("picking a file"));
        });
        auto *lines = new QWidget;
        in.fileLines = new QVBoxLayout(lines);
        in.fileLines->setContentsMargins(0, 0, 0, 0);
        in.fileLines->setSpacing(2);
        column->addWidget(in.fileButton, 0, Qt::AlignLeft);
        column->addWidget(lines);
    } else if (in.kind == u"signature") {
        // Data goes one way, from the widget to the values: applyInput updates only the label and
        // whether the signature can be edited.
        in.signature = new NativeSignatureField(
            spec.caption, [this, key](const QString &data) { report(key, kjson::jstr(data)); },
            true);
        in.input = in.signature;
    } else if (in.kind == u"i18n") {
        VelmarLangPickerSettings settings;
        settings.codes = {QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en")};
        settings.label = spec.caption;
        // The language last chosen for this field, or the session's while there was no choice.
        // m_languages keeps it until the form's identity changes.
        settings.value = m_languages.value(key, KLang::baseCode(workflow::sessionLang()));
        settings.onChanged = [self, key](const QString &code) {
            if (!self)
                return;
            self->m_languages.insert(key, code);
            // A language choice changes no value. The form is set again with what it already
            // holds, and applyInput then notices the new code and swaps the text.
            QMetaObject::invokeMethod(self, [self] {
                if (self)
                    self->setForm(self->m_identity, self->m_fields, self->m_values, self->m_enabled,
                                  self->m_singleColumn);
            });
        };
        in.language = new VelmarLangPicker(settings);
        in.language->setObjectName(QStringLiteral("native-lang-") + key);
        column->addWidget(in.language, 0, Qt::AlignLeft);
        column->addSpacing(8 - KTheme::kSpaceXs);
        in.area = new QPlainTextEdit;
        in.input = in.area;
        in.area->setTabChangesFocus(true);
        fitTextArea(in.area, 1, 4);
        QPlainTextEdit *area = in.area;
        NativeFormInput *raw = made.get();
        QObject::connect(in.area, &QPlainTextEdit::textChanged, this, [this, key, area, raw] {
            fitTextArea(area, 1, 4);
            if (m_applying)
                return;
            // Starts from all the languages of the value, so that writing one keeps the others.
            // Typing "Hi" while "en" is shown changes the en entry and reports the whole map under
            // the key with "_i18n" added.
            kjson::Object texts = raw->spec.languages(m_values);
            texts[kjson::jstr(raw->shownLang)] = kjson::jstr(area->toPlainText());
            report(key + QStringLiteral("_i18n"), texts);
        });
    }
    // The file button is in the column already, above its list of names.
    if (in.input && !in.fileButton)
        column->addWidget(in.input);
    in.input->setObjectName(QStringLiteral("native-input-") + in.key);
    // Text lines and textareas get a counter, such as "3/20" for three UTF-16 units under a limit
    // of 20. It stays hidden until applyInput finds a limit of at least 1.
    if (in.line || (in.area && in.kind == u"textarea")) {
        in.counter = new QLabel;
        in.counter->setTextFormat(Qt::PlainText);
        in.counter->setAlignment(Qt::AlignRight);
        in.counter->setProperty("kTone", QStringLiteral("hint"));
        in.counter->hide();
        column->addWidget(in.counter);
        QLabel *counter = in.counter;
        NativeFormInput *raw = made.get();
        auto count = [counter, raw] {
            const qint64 limit = raw->spec.maxLength;
            const int used =
                raw->line ? int(raw->line->text().size()) : int(raw->area->toPlainText().size());
            counter->setText(QStringLiteral("%1/%2").arg(used).arg(limit));
        };
        if (in.line)
            QObject::connect(in.line, &QLineEdit::textChanged, counter, count);
        else
            QObject::connect(in.area, &QPlainTextEdit::textChanged, counter, count);
    }
    in.message = new QLabel;
    in.message->setObjectName(QStringLiteral("native-message-") + in.key);
    in.message->setTextFormat(Qt::PlainText);
    in.message->setWordWrap(true);
    in.message->setProperty("kTone", QStringLiteral("error"));
    in.message->hide();
    column->addWidget(in.message);
    return made;
}

// Brings an input in line with the spec and with m_values, and may run many times for the same
// input. The content of ordinary lines and textareas is left alone, as they already hold what the
// user typed. Loading another record into them therefore takes a new identity in setForm, which
// builds the inputs afresh.
void NativeFormFields::applyInput(NativeFormInput &in, const NativeField &spec)
{
    using namespace native_form;
    in.spec = spec;
    const QString key = in.key;
    // A disabled field switches off its whole box. A read-only one keeps the box on and is handled
    // per control below, as read-only text or as a disabled button or list.
    const bool enabled = m_enabled && !spec.disabled;
    const bool editable = enabled && !spec.readonly;
    const QString &caption = spec.caption;
    const kjson::Value current = spec.current(m_values);
    if (in.caption)
        in.caption->setText(caption);
    in.box->setEnabled(enabled);
    if (in.line) {
        in.line->setPlaceholderText(spec.placeholder);
        const qint64 limit = spec.maxLength;
        // 32767 is QLineEdit's default limit and serves when the spec has none. The 64-bit limit
        // is capped before the cast, so 5000000000 does not wrap.
        in.line->setMaxLength(limit >= 1 ? int(std::min<qint64>(limit, 32767)) : 32767);
        if (in.counter)
            in.counter->setVisible(limit >= 1);
        if (in.kind == u"date" || in.kind == u"datetime-local") {
            // The shown date follows the value: a picked date replaces the text.
            const QString text = kjson::str(&current);
            if (text != in.shownDate) {
                in.line->setText(text);
                in.shownDate = text;
            }
        } else {
            in.line->setReadOnly(!editable);
        }
    } else if (in.area && in.kind == u"textarea") {
        in.area->setPlaceholderText(spec.placeholder);
        in.area->setReadOnly(!editable);
        if (in.counter)
            in.counter->setVisible(spec.maxLength >= 1);
    } else if (in.combo) {
        const QString signature = spec.optionsSignature();
        if (signature != in.optionsSig) {
            in.optionsSig = signature;
            QSignalBlocker block(in.combo);
            in.combo->clear();
            // Single entries can be switched off only through a QStandardItemModel. The entry just
            // added is the last one, hence count() - 1.
            auto *model = qobject_cast<QStandardItemModel *>(in.combo->model());
            for (const NativeFieldOption &option : spec.options) {
                in.combo->addItem(option.label, option.value);
                if (model && option.disabled)
                    model->item(in.combo->count() - 1)->setEnabled(false);
            }
        }
        QSignalBlocker block(in.combo);
        // For a value that is not among the options findData gives -1, which selects nothing and
        // lets the placeholder show.
        in.combo->setCurrentIndex(in.combo->findData(kjson::str(&current)));
        in.combo->setPlaceholderText(spec.placeholder);
        in.combo->setEnabled(editable);
    } else if (in.chipsHost) {
        const QString signature = spec.optionsSignature();
        auto *flow = static_cast<KFlowLayout *>(in.chipsHost->layout());
        if (signature != in.optionsSig) {
            in.optionsSig = signature;
            // Hidden first, so that no old chip shows beside the new ones should it outlive
            // clear().
            for (int i = 0; i < flow->count(); ++i)
                if (QWidget *old = flow->itemAt(i)->widget())
                    old->hide();
            flow->clear();
            for (const NativeFieldOption &option : spec.options) {
                auto *chip = new QPushButton(option.label, in.chipsHost);
                chip->setProperty("kRole", QStringLiteral("chip"));
                chip->setCheckable(true);
                chip->setProperty("nativeValue", option.value);
                chip->setProperty("nativeOff", option.disabled);
                const QString value = option.value;
                connect(chip, &QPushButton::clicked, this, [this, key, value](bool on) {
                    // The field is looked up again at each click and its choice read from the
                    // current values, so the click changes the latest list and not the one from
                    // when the chip was made.
                    const NativeFormInput *field = nullptr;
                    for (const auto &input : m_inputs)
                        if (input->key == key)
                            field = input.get();
                    if (!field)
                        return;
                    const kjson::Value now = field->spec.current(m_values);
                    QStringList chosen = chosenOf(now);
                    // New choices go to the end: with a and c chosen, ticking b gives a, c, b,
                    // whatever the order of the options. Unticking removes every copy of the
                    // value.
                    if (on && !chosen.contains(value))
                        chosen.append(value);
                    if (!on)
                        chosen.removeAll(value);
                    kjson::Array out;
                    for (const QString &item : chosen)
                        out.push_back(kjson::jstr(item));
                    report(key, out);
                });
                flow->addWidget(chip);
                chip->show();
            }
        }
        // Runs on each pass, also when the chips were not rebuilt. A chosen value without a chip
        // is not shown but stays in the list that the next click reports.
        const QStringList chosen = chosenOf(current);
        for (int i = 0; i < flow->count(); ++i)
            if (auto *chip = qobject_cast<QPushButton *>(flow->itemAt(i)->widget())) {
                QSignalBlocker block(chip);
                chip->setChecked(chosen.contains(chip->property("nativeValue").toString()));
                chip->setEnabled(editable && !chip->property("nativeOff").toBool());
            }
    } else if (in.check) {
        QSignalBlocker block(in.check);
        in.check->setText(caption);
        in.check->setChecked(isTicked(current));
        in.check->setEnabled(editable);
    } else if (in.fileButton) {
        in.fileButton->setText(caption);
        in.fileButton->setEnabled(editable);
        // Deleting a layout item does not delete its widget, so both go here. takeAt gives null
        // once the layout is empty, which ends the loop.
        while (QLayoutItem *item = in.fileLines->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const QString &name : nativePickedFileNames(current)) {
            auto *line = new QLabel(name);
            line->setTextFormat(Qt::PlainText);
            line->setObjectName(QStringLiteral("native-file-line"));
            in.fileLines->addWidget(line);
        }
    } else if (in.signature) {
        in.signature->setLabel(caption);
        in.signature->setEditable(editable);
    } else if (in.language) {
        // The same fallback as in makeInput, so the picker and the area agree on a language before
        // one is chosen.
        const QString lang = m_languages.value(key, KLang::baseCode(workflow::sessionLang()));
        VelmarLangPickerSettings settings = in.language->settings();
        settings.value = lang;
        settings.label = caption;
        in.language->setSettings(settings);
        in.language->setEnabled(editable);
        in.area->setReadOnly(!editable);
        in.area->setPlaceholderText(spec.placeholder);
        // The text is written only when the language differs, so a setForm that follows a
        // keystroke does not reset the area and its cursor.
        if (lang != in.shownLang) {
            // Another language shows its own text; a map without texts shows the plain value.
            in.shownLang = lang;
            const QString text = spec.languageText(m_values, lang);
            m_applying = true;
            in.area->setPlainText(text);
            m_applying = false;
        }
    }
}

void NativeFormFields::setForm(const QString &identity, const QList<kjson::Object> &fields,
                               const kjson::Object &values, bool enabled, bool singleColumn)
{
    using namespace native_form;
    // Another identity means another form: neither inputs nor chosen languages are carried over.
    // With the same identity, inputs that still match a spec stay, with the text typed in them.
    if (identity != m_identity) {
        m_inputs.clear();
        m_languages.clear();
        m_identity = identity;
    }
    // Stored before the loop, because makeInput and applyInput read the values and the enabled
    // state from the form. The language picker also uses these members to set the form again.
    m_fields = fields;
    m_values = values;
    m_enabled = enabled;
    m_singleColumn = singleColumn;
    m_applying = true;
    for (auto &input : m_inputs)
        input->claimed = false;
    std::vector<std::unique_ptr<NativeFormInput>> next;
    // Holds the column choice and then section, key and kind of each visible field in order. A new
    // caption or option list leaves it equal, so the boxes stay where they are.
    QStringList signature{singleColumn ? QStringLiteral("1") : QStringLiteral("2")};
    for (const kjson::Object &described : fields) {
        const NativeField spec = NativeField::fromJson(described);
        const QString &kind = spec.kind;
        // Hidden fields get no widget, but their values stay in m_values and travel with each
        // report.
        if (kind == u"hidden")
            continue;
        const QString &key = spec.key;
        std::unique_ptr<NativeFormInput> input;
        // Another kind needs other widgets, so the key alone is not enough for reuse. A taken
        // input leaves a null entry behind, hence the first test, and two specs with equal key and
        // kind get an input each.
        for (auto &old : m_inputs)
            if (old && !old->claimed && old->key == key && old->kind == kind) {
                input = std::move(old);
                break;
            }
        if (!input)
            input = makeInput(spec);
        input->claimed = true;
        applyInput(*input, spec);
        // The separator keeps the parts apart: section "ab" with key "c" must not look like
        // section "a" with key "bc".
        signature << spec.section + QStringLiteral("\x1f") + key + QStringLiteral("\x1f") + kind;
        next.push_back(std::move(input));
    }
    m_applying = false;
    m_inputs = std::move(next); // inputs no longer described go (their boxes later)
    if (signature != m_layoutSignature) {
        m_layoutSignature = signature;
        relayout();
    }
}

void NativeFormFields::relayout()
{
    using namespace native_form;
    // Take the boxes out of the old groups before those go.
    for (const auto &input : m_inputs)
        input->box->setParent(this);
    kClearLayout(m_column);
    // QHash keeps no order, so the sections are listed beside it by their first field. Fields in
    // sections A, B, A give two groups, with both A fields in the first.
    QStringList order;
    QHash<QString, QList<NativeFormInput *>> groups;
    for (const auto &input : m_inputs) {
        const QString &section = input->spec.section;
        if (!groups.contains(section))
            order << section;
        groups[section].append(input.get());
    }
    for (const QString &section : std::as_const(order)) {
        auto *group = new QWidget(this);
        group->setObjectName(QStringLiteral("native-section"));
        group->setProperty("nativeSection", section);
        auto *column = new QVBoxLayout(group);
        // The bottom margin sets the groups apart, as m_column has no spacing.
        column->setContentsMargins(0, 0, 0, kGap);
        column->setSpacing(kGap);
        // Fields without a section form a group too, only without a heading.
        if (!section.isEmpty()) {
            auto *heading =
                new KKitLabel(section, office_workflows_type::kRelayoutHeadingExtraBoldPx,
                              QFont::ExtraBold, KTheme::kText);
            heading->setObjectName(QStringLiteral("native-section-title"));
            heading->setTextFormat(Qt::PlainText);
            heading->setWordWrap(true);
            column->addWidget(heading);
        }
        auto *rows = new QWidget;
        auto *layout = new FieldsLayout(rows);
        // Set only here, on a new layout, which is why the column choice is part of the signature
        // in setForm.
        layout->singleColumn = m_singleColumn;
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        rows->setSizePolicy(policy);
        for (NativeFormInput *input : groups.value(section)) {
            input->box->setParent(rows);
            layout->addWidget(input->box);
            // setParent hides a widget, so each box has to be shown again.
            input->box->show();
        }
        column->addWidget(rows);
        m_column->addWidget(group);
        group->show();
    }
    updateGeometry();
}

// Read back from the groups on screen; an empty text stands for the group without a heading.
QStringList NativeFormFields::sectionTitles() const
{
    QStringList out;
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget *group = m_column->itemAt(i)->widget())
            out << group->property("nativeSection").toString();
    return out;
}

// Follows the order of sectionTitles, so entry n holds the keys under title n.
QList<QStringList> NativeFormFields::sectionKeys() const
{
    QList<QStringList> out;
    for (const QString &section : sectionTitles()) {
        QStringList keys;
        for (const auto &input : m_inputs)
            if (input->spec.section == section)
                keys << input->key;
        out << keys;
    }
    return out;
}

// Gives the message for one field, or an empty text when it passes, from the spec and the values
// alone and without a widget. Checkbox, multi, file and signature fields pass here whether or not
// they are required.
QString NativeFormFields::validateField(const kjson::Object &described, const kjson::Object &values,
                                        const QString &lang)
{
    using namespace native_form;
    const NativeField spec = NativeField::fromJson(described);
    const QString &kind = spec.kind;
    const bool required = spec.required;
    if (kind == u"i18n") {
        const kjson::Object texts = spec.languages(values);
        // Starts true, so a map without texts counts as blank. Text in one language is enough to
        // pass.
        bool allBlank = true;
        for (const auto &entry : texts)
            allBlank = allBlank && kjson::str(&entry.value()).trimmed().isEmpty();
        return required && allBlank ? requiredText(lang) : QString();
    }
    if (!isLineKind(kind) && kind != u"textarea" && kind != u"select")
        return {};
    const kjson::Value current = spec.current(values);
    const QString text = kjson::str(&current);
    if (required && text.trimmed().isEmpty())
        return requiredText(lang);
    // The range concerns only text that reads as a number; other text, such as the date
    // "2024-05-03", passes.
    const std::optional<double> number = decimal(text);
    if (!number)
        return {};
    const std::optional<double> min = decimal(spec.min);
    const std::optional<double> max = decimal(spec.max);
    // Both ends are allowed: with min "1" and max "10", "10" passes and "10,5" does not. A limit
    // that does not read as a number is left out.
    if ((min && *number < *min) || (max && *number > *max))
        return rangeText(lang);
    return {};
}

bool NativeFormFields::validate()
{
    bool ok = true;
    const QString lang = workflow::sessionLang();
    // Goes through all the inputs without stopping at the first failure, so each one shows or
    // clears its own message.
    for (const auto &input : m_inputs) {
        // A copy for each field, so that the text added for an i18n check does not get into
        // m_values.
        kjson::Object values = m_values;
        // An i18n field also counts the text shown in its input.
        if (input->kind == u"i18n" && input->area) {
            kjson::Object texts = input->spec.languages(m_values);
            // When the map has no texts, the area shows the plain value, which is then missing
            // from the map; adding it lets a required field pass. Blank text is not added, so it
            // does not wipe out a stored one.
            if (!input->area->toPlainText().trimmed().isEmpty())
                texts[kjson::jstr(input->shownLang)] = kjson::jstr(input->area->toPlainText());
            values[kjson::jstr(input->key + QStringLiteral("_i18n"))] = texts;
        }
        const QString message = validateField(input->spec.raw, values, lang);
        input->message->setText(message);
        input->message->setVisible(!message.isEmpty());
        ok = ok && message.isEmpty();
    }
    return ok;
}
