/*
 * Builds the input for one field of a guided form, keeps it in step with the form's state, and
 * arranges a set of such boxes in one or two columns. A box picks its widgets once, from the
 * field's "type", and is then refreshed through apply() with newer descriptions of the same field.
 * What the user does goes out to the screen, mostly through typed() and change(), while selects,
 * chips, ticks and file rows are drawn back from what the screen holds. m_applying mutes handlers
 * while the code itself sets widgets. The grid has no layout object: it computes rectangles from
 * each box's heightForWidth() and remembers them until an event may have changed them.
 */
#include "screens/office_workflows/guided_form_fields.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/common/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/guided_form_screen.h"
#include "screens/office_workflows/model/guided_form_model.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_style.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/theme/icons.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace guided_fields {

// Pads with a zero to two places, so 7 gives "07" and 12 stays "12".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

/// Opens the date picker, then for "datetime-local" the time picker, at the moment the input
/// holds (now when it does not read), and stores the choice while the box is still shown.
QCoro::Task<void> pickMoment(QPointer<GuidedFieldBox> box, bool withTime)
{
    if (!box)
        co_return;
    const QString current = box->text();
    QDateTime start = QDateTime::fromString(current, Qt::ISODate);
    if (!start.isValid()) {
        // A bare date such as "2024-05-03" starts the pickers at that day and 00:00.
        const QDate day = QDate::fromString(current, Qt::ISODate);
        start = day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime::currentDateTime();
    }
    KDatePickerOptions options;
    options.initial = start.date();
    options.minimum = QDate(1900, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    options.objectName = QStringLiteral("guided-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(box, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The box is held by QPointer because it can be destroyed or hidden while the picker is open.
    // It has to be tested again after each co_await, before anything touches it.
    if (!box || !picked || !box->isVisible())
        co_return;
    // Written in ISO form so that the next opening can read the value back as its starting moment.
    QString value = picked->date.toString(QStringLiteral("yyyy-MM-dd"));
    if (withTime) {
        QCoro::Task<std::optional<QTime>> timing =
            kPickTime(box, QTime(start.time().hour(), start.time().minute()));
        const std::optional<QTime> time = co_await std::move(timing);
        // Cancelling the time picker drops the date chosen before it as well; the field keeps its
        // old value.
        if (!box || !time || !box->isVisible())
            co_return;
        // 3 May 2024 at five past nine becomes "2024-05-03T09:05", without seconds.
        value += u'T' + twoDigits(time->hour()) + u':' + twoDigits(time->minute());
    }
    // Setting the text from code does not emit textEdited, so the screen learns of the value only
    // through the change() call that follows.
    box->setText(value);
    if (GuidedFormScreen *screen = box->screen())
        screen->change(box->name(), kjson::jstr(value));
}

// Shows form text literally, even when it contains markup. The label has no parent yet; the layout
// it is added to gives it one.
QLabel *plainLabel(const QString &text, bool bold = false)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace guided_fields

namespace gfi = guided_fields;

// ---- GuidedFieldBox

GuidedFieldBox::GuidedFieldBox(GuidedFormScreen *screen, const kjson::Object &field)
    : m_screen(screen), m_field(field), m_name(kjson::str(kjson::at(field, "name"))),
      m_kind(kjson::str(kjson::at(field, "type")))
{
    // Name and kind are read from the first description only. apply() replaces m_field but neither
    // of these, so a box cannot turn into another kind of input later.
    setObjectName(QStringLiteral("guided-field-") + m_name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    // These three kinds show the label themselves: the tick box as its own text, the signature pad
    // through setLabel(), the preview through the image view. m_caption is left unset for them.
    const bool captioned =
        m_kind != u"check" && m_kind != u"image_preview" && m_kind != u"signature";
    if (captioned) {
        m_caption = gfi::plainLabel({}, m_kind == u"multi" || m_kind == u"file");
        m_caption->setObjectName(QStringLiteral("guided-caption"));
        m_column->addWidget(m_caption);
    }
    if (isTextKind(m_kind)) {
        buildTextInput();
    } else if (m_kind == u"select") {
        m_combo = new QComboBox;
        m_combo->setObjectName(QStringLiteral("guided-select"));
        m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_combo->setMinimumContentsLength(8);
        m_column->addWidget(m_combo);
        // activated comes only from a choice made by the user, not from setCurrentIndex(). The
        // stored item data, not the visible and possibly shortened text, is what goes to the
        // screen.
        connect(m_combo, &QComboBox::activated, this, [this](int index) {
            if (m_applying || !m_screen)
                return;
            const QString value = m_combo->itemData(index).toString();
            m_screen->change(m_name, kjson::jstr(value));
        });
    } else if (m_kind == u"multi") {
        m_chips = new QWidget;
        m_chips->setObjectName(QStringLiteral("guided-chips"));
        new KFlowLayout(m_chips, 8, 8);
        m_column->addWidget(m_chips);
    } else if (m_kind == u"check") {
        m_check = new QCheckBox;
        m_check->setObjectName(QStringLiteral("guided-check"));
        m_column->addWidget(m_check);
        // clicked is emitted for user actions and not by setChecked(), so a refresh does not
        // report itself as an answer.
        connect(m_check, &QCheckBox::clicked, this, [this](bool on) {
            if (!m_applying && m_screen)
                m_screen->change(m_name, on);
        });
    } else if (m_kind == u"signature") {
        m_pad = new NativeSignatureField(QString(), [this](const QString &png) {
            // Stored as it is drawn: nothing is recomputed, nothing else redrawn.
            if (m_screen)
                m_screen->m_answers[m_name.toStdString()] = kjson::jstr(png);
        });
        m_column->addWidget(m_pad);
    } else if (m_kind == u"file") {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        m_fileButton = new QPushButton(KIcons::of(u"fa-solid fa-paperclip", guided_style::kInk),
                                       S::t(QStringLiteral("form_choose_file")));
        m_fileButton->setObjectName(QStringLiteral("guided-file-pick"));
        m_fileButton->setProperty("kind", QStringLiteral("outlined"));
        connect(m_fileButton, &QPushButton::clicked, this, [this] {
            if (m_screen)
                kDetach(m_screen->pick(m_name), QStringLiteral("picking files"));
        });
        m_cameraButton = new QToolButton;
        m_cameraButton->setObjectName(QStringLiteral("guided-file-camera"));
        m_cameraButton->setIcon(KIcons::of(u"fa-solid fa-camera", guided_style::kInk));
        m_cameraButton->setAutoRaise(true);
        m_cameraButton->setToolTip(S::t(QStringLiteral("guided_form_camera")));
        connect(m_cameraButton, &QToolButton::clicked, this, [this] {
            if (m_screen)
                kDetach(m_screen->pick(m_name, true), QStringLiteral("taking a photo"));
        });
        row->addWidget(m_fileButton);
        row->addWidget(m_cameraButton);
        row->addStretch(1);
        m_column->addLayout(row);
        m_fileRows = new QWidget;
        auto *rows = new QVBoxLayout(m_fileRows);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        m_column->addWidget(m_fileRows);
    }
    // Added after the input so that it sits at the bottom of the column. It stays hidden until
    // setMessage() receives some text.
    m_message = gfi::plainLabel({});
    m_message->setObjectName(QStringLiteral("guided-message"));
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, KRole::kDanger);
    m_message->setPalette(palette);
    m_message->hide();
    m_column->addWidget(m_message);
    // Has to come last, since it fills in the widgets created above.
    apply(field);
}

// Works by exclusion: a type that is not listed, an unknown or empty one included, becomes a text
// input.
bool GuidedFieldBox::isTextKind(const QString &kind)
{
    static const QStringList others = {"image_preview", "select",    "multi",
                                       "check",         "signature", "file"};
    return !others.contains(kind);
}

// Kinds that take a whole row even when the grid has two columns. The others share a row when it
// is wide enough.
bool GuidedFieldBox::fullWidth() const
{
    static const QStringList full = {"textarea", "file", "signature", "multi", "check"};
    return full.contains(m_kind);
}

// A box without a screen counts as busy, which leaves its inputs disabled, as there is nowhere to
// send an answer.
bool GuidedFieldBox::busy() const
{
    return !m_screen || m_screen->busy();
}

bool GuidedFieldBox::flag(const char *key) const
{
    return kjson::isTrue(kjson::at(m_field, key));
}

// Reads the stored answer once, when the input is made. Later refreshes change only the state of
// the input and not its text, so they do not disturb what is being typed.
void GuidedFieldBox::buildTextInput()
{
    const QString start = m_screen ? kjson::str(m_screen->answer(m_name)) : QString();
    if (m_kind == u"textarea") {
        m_area = new QPlainTextEdit;
        m_area->setObjectName(QStringLiteral("guided-input"));
        // Tab moves to the next field instead of inserting a tab character.
        m_area->setTabChangesFocus(true);
        m_area->setPlainText(start);
        const int line = m_area->fontMetrics().lineSpacing();
        // Room for three lines plus 18 pixels: a line spacing of 17 gives 69. The height stays
        // fixed however much is typed.
        m_area->setFixedHeight(line * 3 + 18);
        m_column->addWidget(m_area);
        // textChanged also fires when code sets the text, hence the m_applying test. Connecting
        // after the starting text is in place keeps that text from being reported as typed.
        connect(m_area, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_applying && m_screen)
                m_screen->typed(m_name, m_area->toPlainText());
        });
        return;
    }
    m_line = new QLineEdit(start);
    m_line->setObjectName(QStringLiteral("guided-input"));
    m_line->setMinimumWidth(80);
    if (m_kind == u"password")
        m_line->setEchoMode(QLineEdit::Password);
    if (m_kind == u"email")
        m_line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    else if (m_kind == u"tel")
        m_line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    else if (m_kind == u"number")
        m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_column->addWidget(m_line);
    // textEdited is silent for setText(), so unlike the text area this handler needs no m_applying
    // test.
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_screen)
            m_screen->typed(m_name, text);
    });
    if (m_kind == u"date" || m_kind == u"datetime-local") {
        // Typing is shut off for dates, so the text changes only through the picker, the clear
        // icon or setText(). The event filter turns clicks and a few keys on the line into a call
        // to openPicker().
        m_line->setReadOnly(true);
        m_line->installEventFilter(this);
        if (m_kind == u"date") {
            m_calendar =
                m_line->addAction(KIcons::of(u"fa-regular fa-calendar", guided_style::kInk),
                                  QLineEdit::TrailingPosition);
            connect(m_calendar, &QAction::triggered, this, &GuidedFieldBox::openPicker);
        }
        m_clear = m_line->addAction(KIcons::of(u"fa-solid fa-xmark", guided_style::kInk),
                                    QLineEdit::TrailingPosition);
        m_clear->setObjectName(QStringLiteral("guided-clear"));
        connect(m_clear, &QAction::triggered, this, [this] {
            if (!m_clear->isEnabled() || !m_screen)
                return;
            // clear() emits no textEdited either, so the empty answer is sent explicitly.
            m_line->clear();
            m_screen->change(m_name, kjson::jstr(QString()));
        });
    }
}

// Refreshes the widgets from a newer description of the field and from the screen's current state.
// It expects the widgets of m_kind to exist already.
void GuidedFieldBox::apply(const kjson::Object &field)
{
    // Stored first because flag() and the apply helpers read m_field, not the argument.
    m_field = field;
    m_applying = true;
    const QString caption = kjson::str(kjson::at(field, "label")) +
                            (flag("required") ? QStringLiteral(" *") : QString());
    if (m_caption)
        m_caption->setText(caption);
    if (isTextKind(m_kind)) {
        applyText();
    } else if (m_kind == u"select") {
        applySelect();
    } else if (m_kind == u"multi") {
        applyChips();
    } else if (m_kind == u"check") {
        m_check->setText(guidedButtonText(caption));
        const kjson::Value *value = m_screen ? m_screen->answer(m_name) : nullptr;
        // Only a real boolean true ticks the box; a missing answer, or a string such as "true",
        // leaves it unticked.
        m_check->setChecked(value && value->is_bool() && value->get_bool());
        m_check->setEnabled(!busy());
    } else if (m_kind == u"signature") {
        m_pad->setLabel(caption);
        m_pad->setEditable(!busy());
    } else if (m_kind == u"file") {
        applyFiles();
    } else if (m_kind == u"image_preview") {
        const kjson::Value *url = kjson::at(field, "url");
        // A "url" entry wins whenever it is present; "value" is used only without one.
        const QString address = url ? kjson::str(url) : kjson::str(kjson::at(field, "value"));
        const QString key = address + u'\n' + kjson::str(kjson::at(field, "label"));
        // The image view is rebuilt only when its address or label differs from the last one, so
        // ordinary refreshes leave the picture in place.
        if (!m_preview || m_preview->property("guided-key").toString() != key) {
            delete m_preview;
            m_preview = kRecordImageView(address, 220, kjson::str(kjson::at(field, "label")));
            m_preview->setProperty("guided-key", key);
            // The message label is already in the column by now, so the preview is put at the top
            // rather than appended below it.
            m_column->insertWidget(0, m_preview);
        }
    }
    m_applying = false;
}

// Sets what the user may do with the input. Disabled covers a busy screen as well as the field's
// own flag, while read-only is kept apart from it.
void GuidedFieldBox::applyText()
{
    const bool enabled = !busy() && !flag("disabled");
    const bool readOnly = flag("readonly");
    if (m_area) {
        m_area->setEnabled(enabled);
        m_area->setReadOnly(readOnly);
        return;
    }
    m_line->setEnabled(enabled);
    // Dated inputs stay read-only at all times, so for them the "readonly" flag acts on the clear
    // icon here and on openPicker().
    const bool picked = m_kind == u"date" || m_kind == u"datetime-local";
    if (!picked) {
        m_line->setReadOnly(readOnly);
        return;
    }
    // The clear and calendar icons take turns: a clearable date holding "2024-05-03" shows the
    // cross, an empty one shows the calendar. A datetime-local field has no calendar icon, hence
    // the null test further down.
    const bool clearable = flag("clearable") && !m_line->text().isEmpty();
    m_clear->setVisible(clearable);
    m_clear->setEnabled(!busy() && !readOnly && !flag("disabled"));
    m_clear->setToolTip(kjson::str(kjson::at(m_field, "clear_label")).toHtmlEscaped());
    if (m_calendar)
        m_calendar->setVisible(!clearable);
}

void GuidedFieldBox::applySelect()
{
    const QList<kjson::Object> options = guided_form::enabledOptions(m_field);
    const QString shown =
        guided_form::shownOption(m_field, m_screen ? m_screen->answer(m_name) : nullptr);
    QStringList values;
    for (const kjson::Object &option : options)
        values << kjson::str(kjson::at(option, "value"));
    // Sums up what the list was built for. Field "city" with options a and b and b shown gives
    // "city-b-a,b"; with nothing shown it is "city-null-a,b". While this text stays the same, the
    // items and the selection are left alone.
    const QString identity = m_name + u'-' + (shown.isNull() ? QStringLiteral("null") : shown) +
                             u'-' + values.join(u',');
    if (identity != m_comboIdentity) {
        m_comboIdentity = identity;
        m_combo->clear();
        for (const kjson::Object &option : options) {
            QString text = kjson::str(kjson::at(option, "label"));
            const QStringList lines = text.split(u'\n');
            // Long labels are cut to three lines: "a\nb\nc\nd" is listed as "a\nb\nc…". The item
            // data keeps the full value.
            if (lines.size() > 3)
                text = lines.mid(0, 3).join(u'\n') + QStringLiteral("…");
            m_combo->addItem(text, kjson::str(kjson::at(option, "value")));
        }
        // Index -1 selects nothing. A null string means no option is shown, which differs from an
        // option whose value is empty. The lookup works because values and items are in the same
        // order.
        m_combo->setCurrentIndex(shown.isNull() ? -1 : int(values.indexOf(shown)));
    }
    m_combo->setEnabled(!busy() && !flag("disabled"));
}

namespace guided_fields {

// A missing answer, or one that is not an array, counts as nothing chosen.
QStringList chosenOf(const kjson::Value *value)
{
    QStringList out;
    if (value && value->is_array())
        for (const kjson::Value &item : value->get_array())
            out << kjson::str(&item);
    return out;
}

} // namespace guided_fields

// Keeps the existing buttons while they match the enabled options in number, order, value and
// text, and replaces the whole set otherwise. Ticks and enabled state are then set on every pass.
void GuidedFieldBox::applyChips()
{
    const QStringList chosen = gfi::chosenOf(m_screen ? m_screen->answer(m_name) : nullptr);
    const QList<kjson::Object> options = guided_form::enabledOptions(m_field);
    QList<QAbstractButton *> chips = this->chips();
    bool same = chips.size() == options.size();
    // The loop stops at the first mismatch. Equal sizes are established beforehand, so chips.at(i)
    // stays in range.
    for (qsizetype i = 0; same && i < options.size(); ++i)
        same =
            chips.at(i)->property("guided-value").toString() ==
                kjson::str(kjson::at(options.at(i), "value")) &&
            chips.at(i)->text() == guidedButtonText(kjson::str(kjson::at(options.at(i), "label")));
    if (!same) {
        for (QAbstractButton *chip : chips)
            guidedRetire(chip);
        // Forgets the retired buttons, so that the last loop works on the new ones only.
        chips.clear();
        for (const kjson::Object &option : options) {
            const QString value = kjson::str(kjson::at(option, "value"));
            auto *chip =
                new QPushButton(guidedButtonText(kjson::str(kjson::at(option, "label"))), m_chips);
            chip->setObjectName(QStringLiteral("guided-chip"));
            chip->setProperty("guided-value", value);
            chip->setCheckable(true);
            m_chips->layout()->addWidget(chip);
            // The handler starts from the screen's answer at the time of the click, not from a
            // list captured when the chip was made, so chips that outlive several refreshes still
            // act on current data.
            connect(chip, &QPushButton::clicked, this, [this, value] {
                if (!m_screen || m_screen->busy())
                    return;
                // A new choice goes last; the others keep their order.
                QStringList next = gfi::chosenOf(m_screen->answer(m_name));
                // With a and b chosen, pressing a leaves [b]; pressing it again gives [b, a].
                if (next.contains(value))
                    next.removeAll(value);
                else
                    next << value;
                kjson::Array list;
                for (const QString &item : next)
                    list.emplace_back(kjson::jstr(item));
                m_screen->change(m_name, std::move(list));
            });
            chips << chip;
        }
    }
    for (QAbstractButton *chip : chips) {
        // The button toggles itself when clicked, and this brings it back in line with the stored
        // answer. setChecked() emits no clicked signal, so nothing is sent back to the screen.
        chip->setChecked(chosen.contains(chip->property("guided-value").toString()));
        chip->setEnabled(!busy());
    }
}

// Rebuilds the rows from the screen's file list on each refresh, with one remove button per path.
void GuidedFieldBox::applyFiles()
{
    const bool enabled = !busy();
    m_fileButton->setEnabled(enabled);
    m_cameraButton->setEnabled(enabled);
    auto *rows = static_cast<QVBoxLayout *>(m_fileRows->layout());
    // takeAt() hands the layout item over to the caller, so the item is deleted here, while the
    // row widget it pointed to is retired separately.
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *row = item->widget())
            guidedRetire(row);
        delete item;
    }
    const QStringList paths = m_screen ? m_screen->files().value(m_name) : QStringList();
    for (const QString &path : paths) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("guided-file-row"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 0, 0, 0);
        line->addWidget(gfi::plainLabel(guided_form::fileNameOf(path)), 1);
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("guided-file-remove"));
        remove->setIcon(KIcons::of(u"fa-solid fa-xmark", guided_style::kInk));
        remove->setAutoRaise(true);
        remove->setEnabled(enabled);
        // The path is captured by value, so the button names its file by path and not by a row
        // position that could shift.
        connect(remove, &QToolButton::clicked, this, [this, path] {
            if (m_screen)
                kDetach(m_screen->removeFile(m_name, path), QStringLiteral("removing a file"));
        });
        line->addWidget(remove);
        rows->addWidget(row);
    }
}

// Returns true when the field passes, and shows or clears the message as a side effect. Text kinds
// are judged by the text in the input, a select by the same shownOption() result that
// applySelect() displays, and the rest by the stored answer and the number of files. An image
// preview has nothing to fill in and passes.
bool GuidedFieldBox::check()
{
    bool fails = false;
    // Gives the reference below something to bind to when there is no screen.
    const kjson::Object empty;
    const kjson::Object &answers = m_screen ? m_screen->answers() : empty;
    const kjson::Value *value = m_screen ? m_screen->answer(m_name) : nullptr;
    if (isTextKind(m_kind))
        fails = guided_form::textFails(m_field, text(), answers);
    else if (m_kind == u"select")
        fails = guided_form::textFails(m_field, guided_form::shownOption(m_field, value), answers);
    else if (m_kind != u"image_preview")
        fails = guided_form::choiceFails(
            m_field, value, m_screen ? int(m_screen->files().value(m_name).size()) : 0);
    setMessage(fails && m_screen ? m_screen->requiredMessage() : QString());
    return !fails;
}

void GuidedFieldBox::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    // The box has become taller or shorter. This posts a layout request to a visible grid, which
    // then drops its remembered places and moves the boxes below.
    updateGeometry();
}

QString GuidedFieldBox::message() const
{
    return m_message->text();
}

QString GuidedFieldBox::text() const
{
    if (m_area)
        return m_area->toPlainText();
    return m_line ? m_line->text() : QString();
}

// Replaces the text without reporting it; a caller that wants the answer stored must also call
// change(), as pickMoment() does.
void GuidedFieldBox::setText(const QString &text)
{
    // The earlier flag is restored instead of cleared, so a call made during a refresh does not
    // unmute the handlers too soon.
    const bool applying = m_applying;
    m_applying = true;
    if (m_area)
        m_area->setPlainText(text);
    else if (m_line)
        m_line->setText(text);
    m_applying = applying;
    // Only dated inputs have a clear icon, and its visibility depends on whether the text is
    // empty.
    if (m_line && m_clear)
        applyText();
}

QWidget *GuidedFieldBox::input() const
{
    if (m_line)
        return m_line;
    if (m_area)
        return m_area;
    if (m_combo)
        return m_combo;
    if (m_check)
        return m_check;
    // Reached by kinds with none of the widgets above; only a signature field creates the pad.
    return m_pad;
}

// Children come back in the order they were created, which is the option order. applyChips()
// relies on that when it compares by position.
QList<QAbstractButton *> GuidedFieldBox::chips() const
{
    QList<QAbstractButton *> out;
    if (m_chips)
        for (QPushButton *chip : m_chips->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
            out << chip;
    return out;
}

// Searches at any depth, because each remove button sits inside its own row widget.
QList<QToolButton *> GuidedFieldBox::removeButtons() const
{
    return m_fileRows
               ? m_fileRows->findChildren<QToolButton *>(QStringLiteral("guided-file-remove"))
               : QList<QToolButton *>();
}

void GuidedFieldBox::openPicker()
{
    // The "disabled" flag is covered by isEnabled(), since applyText() has put it on the line;
    // "readonly" has to be asked for separately.
    if (!m_line || !m_line->isEnabled() || flag("readonly") || busy())
        return;
    kDetach(gfi::pickMoment(QPointer<GuidedFieldBox>(this), m_kind == u"datetime-local"),
            QStringLiteral("picking a date"));
}

// Installed on the line of dated fields only. A left click opens the picker and still reaches the
// line, whereas Space, Return and Enter are consumed. Other keys pass through, so Tab still moves
// the focus.
bool GuidedFieldBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        openPicker();
    if (watched == m_line && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            openPicker();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The grid asks this directly for each box. Wrapped captions, messages and chips make the height
// depend on the width; a column without such content answers with its plain hint.
int GuidedFieldBox::heightForWidth(int width) const
{
    return m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                         : m_column->totalSizeHint().height();
}

// ---- GuidedFieldGrid

GuidedFieldGrid::GuidedFieldGrid(QList<GuidedFieldBox *> boxes, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guided-fields"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (GuidedFieldBox *box : boxes) {
        // setParent() hides a widget, so each box has to be shown again explicitly.
        box->setParent(this);
        box->show();
        m_boxes << box;
    }
}

QList<QRect> GuidedFieldGrid::placesAt(int width, int *height) const
{
    Places places = placesFor(width);
    if (height)
        *height = places.height;
    return std::move(places.rects);
}

// Fills rows from left to right and returns one rectangle per box, in the order of m_boxes.
// Results are remembered per width, because size hints and resizing ask for the same widths
// repeatedly.
GuidedFieldGrid::Places GuidedFieldGrid::placesFor(int width) const
{
    for (const Places &places : std::as_const(m_places))
        if (places.width == width)
            return places;
    Places out{width, 0, {}};
    out.rects.reserve(m_boxes.size());
    const bool two = width >= kTwoFrom;
    // Rounds down so that two halves and the gap never exceed the width. With a gap of 12 and a
    // two-column width of 812, half is 400: the second box starts at 412 and ends at exactly 812,
    // while a third would start at 824 and wraps.
    const int half = (width - kGap) / 2;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    // A box hidden or held elsewhere tells the grid nothing when it changes, so places that
    // count one are not kept; nor while the grid is hidden (its boxes post no requests then).
    bool keep = isVisible();
    for (const QPointer<GuidedFieldBox> &box : m_boxes) {
        if (!box) {
            // A destroyed box still gets an empty rectangle, which keeps the indexes matched to
            // m_boxes for the callers.
            out.rects << QRect();
            continue;
        }
        keep = keep && box->parentWidget() == this && !box->isHidden();
        const int w = two && !box->fullWidth() ? half : width;
        // The x > 0 test keeps the first box of a row from wrapping. A full-width box that follows
        // a half one always moves to a new row.
        if (x > 0 && x + w > width) {
            y += rowHeight + kGap;
            x = 0;
            rowHeight = 0;
        }
        const int h = box->heightForWidth(w);
        out.rects << QRect(x, y, w, h);
        // The tallest box sets the row's height; shorter neighbours keep their own.
        rowHeight = std::max(rowHeight, h);
        x += w + kGap;
    }
    // No gap follows the last row: rows of 50 and 70 with a gap of 12 give 62 + 70 = 132.
    out.height = m_boxes.isEmpty() ? 0 : y + rowHeight;
    if (!keep) {
        m_places.clear();
        return out;
    }
    // At most four widths are held, and the oldest goes first.
    if (m_places.size() >= 4)
        m_places.removeFirst();
    m_places << std::move(out);
    // out has been moved from, so the result is read from the stored entry.
    return m_places.constLast();
}

int GuidedFieldGrid::heightForWidth(int width) const
{
    return placesFor(width).height;
}

QSize GuidedFieldGrid::sizeHint() const
{
    // Assumes at least 320 pixels, so that a grid not yet given its size does not ask for the
    // height of a very narrow column.
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize GuidedFieldGrid::minimumSizeHint() const
{
    return {160, 0};
}

// Without a layout object, nothing else positions the boxes when the width changes.
void GuidedFieldGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QList<QRect> places = placesAt(width());
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        if (m_boxes.at(i))
            m_boxes.at(i)->setGeometry(places.at(i));
}

// Listens for whatever can change a box's height or the set of children, and drops the remembered
// places before the base class handles the event. Show is included because boxes post no layout
// requests while the grid is hidden.
bool GuidedFieldGrid::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        m_places.clear();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::LayoutRequest) {
        // Tells the parent that the wanted height may differ. The boxes are also placed right
        // here, since a grid whose own size stays the same gets no resize event.
        updateGeometry();
        const QList<QRect> places = placesAt(width());
        for (qsizetype i = 0; i < m_boxes.size(); ++i)
            if (m_boxes.at(i))
                m_boxes.at(i)->setGeometry(places.at(i));
    }
    return QWidget::event(event);
}
