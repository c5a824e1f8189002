/*
 * Builds an edit form for one record, either a fixed cost or a sales setting, and turns its
 * contents into a JSON body for the caller's post callback. Free text lives in the widgets and is
 * read when saving, while the selections live in members that are the truth and from which the
 * combo boxes are refilled after each choice. The chosen service decides which staff list the
 * worker box offers, so a change there runs on into the worker selection. Controls are kept in one
 * ordered list, which is laid out again in one or two columns as the width changes.
 */
#include "screens/sales/sales_form.h"

#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_revenue_parts.h"
#include "screens/sales/sales_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace salesform {

constexpr int kGap = 12;
// These bounds limit the calendar popup only; typed dates are judged by salesrev::isFormDate when
// saving.
const QDate kFirstDay(2000, 1, 1);
const QDate kLastDay(2100, 12, 31);

// Tells whether a stored key is still on offer. An empty list gives false, so callers that fall
// back to the first choice must test for an empty list themselves.
bool hasKey(const QList<QPair<QString, QString>> &choices, const QString &key)
{
    for (const auto &choice : choices)
        if (choice.first == key)
            return true;
    return false;
}

} // namespace salesform

// Works in a fixed order: selections are settled from the record, then the widgets are created in
// display order, then the boxes are filled from the settled selections, and place() comes last.
// The field and select boxes are created without a parent and get this form as parent only when
// place() adds them to the grid.
SalesForm::SalesForm(SalesFormInput input, QWidget *parent)
    : QWidget(parent), m_in(std::move(input))
{
    setObjectName(m_in.fixed ? QStringLiteral("sales-form-fixed")
                             : QStringLiteral("sales-form-setting"));
    m_serviceChoices = m_in.serviceChoices;
    m_calcChoices = m_in.calcChoices;
    // A stored service that is no longer offered is replaced by the first choice. With no choices
    // at all the stored text stays, and save() sends it back unchanged. The calculation mode below
    // follows the same rule.
    m_service = recordText("service_type");
    if (!salesform::hasKey(m_serviceChoices, m_service) && !m_serviceChoices.isEmpty())
        m_service = m_serviceChoices.first().first;
    m_calc = recordText("calc_mode");
    if (!salesform::hasKey(m_calcChoices, m_calc) && !m_calcChoices.isEmpty())
        m_calc = m_calcChoices.first().first;
    // Taken over unchecked here; refreshWorkers() drops it at the end of the constructor if the
    // staff list for the service does not contain it.
    m_worker = recordText("worker_ref");
    // Any text other than the two known states, an empty one included, counts as active.
    m_status = recordText("status");
    if (m_status != u"active" && m_status != u"inactive")
        m_status = QStringLiteral("active");

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(salesform::kGap);
    m_grid->setVerticalSpacing(KTheme::kSpaceS);
    column->addLayout(m_grid);

    const auto t = m_in.t;
    if (m_in.fixed) {
        // The order of these appends is the order on screen, and the flag says whether a control
        // may share a line with another. addField() leaves the append to its caller, whereas
        // addSelect() appends its own box.
        m_controls.append({addField(QStringLiteral("label"), t(QStringLiteral("fixed_cost_label")),
                                    false, false, true),
                           true});
        m_controls.append({addField(QStringLiteral("amount"),
                                    t(QStringLiteral("fixed_cost_amount")), false, true, true),
                           true});
    } else {
        m_serviceBox = addSelect(QStringLiteral("_service"), t(QStringLiteral("service_type")));
        m_calcBox = addSelect(QStringLiteral("_calc"), t(QStringLiteral("calc_method")));
        m_controls.append({addField(QStringLiteral("unit_price"), t(QStringLiteral("unit_price")),
                                    false, true, true),
                           true});
        m_controls.append({addField(QStringLiteral("standard_hours"),
                                    t(QStringLiteral("std_hours")), false, true, false),
                           true});
        // addSelect() registers its box as half width, so the next line must follow at once, while
        // the worker box is still the last control, to give it a whole line.
        m_workerBox = addSelect(QStringLiteral("_worker"), t(QStringLiteral("target_staff")));
        m_controls.last().half = false;
        auto *hint =
            new KKitLabel(t(QStringLiteral("individual_priority")) + QStringLiteral("。") +
                              t(QStringLiteral("staff_switch_hint")) + QStringLiteral("。"),
                          sales_type::kSalesFormHintNormalPx, QFont::Normal, salesrev::kMuted);
        hint->setObjectName(QStringLiteral("sales-staff-hint"));
        hint->setWordWrap(true);
        m_controls.append({hint, false});
        m_controls.append({addField(QStringLiteral("effective_from"), t(QStringLiteral("eff_from")),
                                    true, false, true),
                           true});
        m_controls.append({addField(QStringLiteral("effective_to"), t(QStringLiteral("eff_to")),
                                    true, false, false),
                           true});
    }
    m_statusBox = addSelect(QStringLiteral("_status"), QStringLiteral("Status"));
    m_controls.append({addField(QStringLiteral("internal_note"), t(QStringLiteral("internal_memo")),
                                false, false, false),
                       false});

    const QString prefix = m_in.fixed ? QStringLiteral("fixed") : QStringLiteral("sales");
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(KTheme::kSpaceS);
    // The button callbacks hold a guarded pointer rather than this, so a call that arrives after
    // the form is destroyed does nothing.
    QPointer<SalesForm> self(this);
    m_save = new KActionButton(KHeroAction{t(QStringLiteral("save")),
                                           KIcons::named(QStringLiteral("save")),
                                           [self] {
                                               if (self)
                                                   self->save();
                                           },
                                           KActionKind::Primary});
    m_save->setObjectName(QStringLiteral("save-") + prefix);
    buttons->addWidget(m_save);
    // The cancel button exists only when the caller supplied a callback, which is why setBusy()
    // tests m_cancel before using it.
    if (m_in.cancel) {
        m_cancel = new KActionButton(KHeroAction{t(QStringLiteral("cancel")), QIcon(),
                                                 [self] {
                                                     if (self && self->m_in.cancel)
                                                         self->m_in.cancel();
                                                 },
                                                 KActionKind::Outline});
        m_cancel->setObjectName(QStringLiteral("cancel-") + prefix);
        buttons->addWidget(m_cancel);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    // Needs m_service settled and the worker box created. In the fixed-cost form there is no
    // worker box and the call returns at once.
    refreshWorkers();
    if (m_serviceBox)
        fillSelect(m_serviceBox, QStringLiteral("_service"), m_serviceChoices, m_service);
    if (m_calcBox)
        fillSelect(m_calcBox, QStringLiteral("_calc"), m_calcChoices, m_calc);
    fillSelect(m_statusBox, QStringLiteral("_status"),
               {{QStringLiteral("active"), QStringLiteral("active")},
                {QStringLiteral("inactive"), QStringLiteral("inactive")}},
               m_status);
    place();
}

QString SalesForm::recordText(const char *key) const
{
    return kjson::str(m_in.record, key);
}

// Builds caption, input and hidden error label in one box and records the input under its key.
// That key serves three ends: it reads the initial value from the record, forms the object names
// and names the entry in the body that save() builds. A field has either a note or a line, never
// both, and text() relies on that.
QWidget *SalesForm::addField(const QString &key, const QString &label, bool date, bool number,
                             bool required)
{
    const QString prefix = m_in.fixed ? QStringLiteral("fixed-") : QStringLiteral("sales-");
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    auto *caption =
        new KKitLabel(required ? label + QStringLiteral(" *") : label,
                      sales_type::kAddFieldCaptionDemiBoldPx, QFont::DemiBold, salesrev::kMuted);
    column->addWidget(caption);
    Field field;
    field.key = key;
    field.label = label;
    field.date = date;
    field.number = number;
    field.required = required;
    const QString initial = kjson::str(m_in.record, key.toStdString());
    if (key == u"internal_note") {
        field.note = new QPlainTextEdit;
        field.note->setObjectName(prefix + key);
        field.note->setPlainText(initial);
        // Connected after the initial text is set, so loading the record does not count as an
        // edit. Any later change of the text does, whether typed or set by code.
        connect(field.note, &QPlainTextEdit::textChanged, this, [this] { m_edited = true; });
        // Tab moves on to the next control instead of putting a tab character into the note.
        field.note->setTabChangesFocus(true);
        const int line = field.note->fontMetrics().lineSpacing();
        field.note->setFixedHeight(2 * line + 2 * KTheme::kSpaceS + 4);
        column->addWidget(field.note);
    } else {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceXs);
        field.line = new QLineEdit;
        field.line->setObjectName(prefix + key);
        field.line->setMinimumHeight(40);
        // Hints only steer the on-screen keyboard and reject nothing; the checks happen in save().
        field.line->setInputMethodHints(number ? Qt::ImhFormattedNumbersOnly
                                        : date ? Qt::ImhDate
                                               : Qt::ImhNone);
        if (key == u"label") {
            field.line->setText(salesrev::limitCodePoints(initial, kLabelLimit));
            QLineEdit *line = field.line;
            // Cuts text that is typed or pasted beyond the limit. setText() fires this signal
            // again from inside the handler, and the comparison ends that second round because the
            // text is already short enough. It also moves the cursor to the end, so the old
            // position is put back, capped to the new length: with the cursor at 12 and 10
            // characters left it lands at 10.
            connect(line, &QLineEdit::textChanged, line, [line](const QString &text) {
                const QString limited = salesrev::limitCodePoints(text, kLabelLimit);
                if (limited != text) {
                    const int cursor = std::min<int>(line->cursorPosition(), limited.size());
                    line->setText(limited);
                    line->setCursorPosition(cursor);
                }
            });
        } else {
            field.line->setText(initial);
        }
        // textEdited fires for the user's typing but not for setText(), so code that fills a line
        // on the user's behalf, as pickDate() does, must set m_edited itself.
        connect(field.line, &QLineEdit::textEdited, this, [this] { m_edited = true; });
        row->addWidget(field.line, 1);
        if (date) {
            field.calendar = new QToolButton;
            field.calendar->setObjectName(prefix + key + QStringLiteral("-pick"));
            field.calendar->setAutoRaise(true);
            field.calendar->setIcon(KIcons::named(QStringLiteral("calendar_month")));
            field.calendar->setIconSize(QSize(20, 20));
            field.calendar->setMinimumSize(40, 40);
            field.calendar->setAccessibleName(label);
            QPointer<SalesForm> self(this);
            connect(field.calendar, &QToolButton::clicked, this, [self, key] {
                if (self)
                    self->pickDate(key);
            });
            row->addWidget(field.calendar);
        }
        column->addLayout(row);
    }
    // Stays hidden until a save() finds the field wrong; hidden is also how errorOf() recognises a
    // field without an error.
    field.error = new KKitLabel(QString(), sales_type::kAddFieldErrorNormalPx, QFont::Normal,
                                salesrev::kError);
    field.error->setObjectName(prefix + key + QStringLiteral("-error"));
    field.error->hide();
    column->addWidget(field.error);
    m_fields.insert(key, field);
    return box;
}

// Returns an empty combo box that is already registered as a half-width control; the constructor
// fills it later through fillSelect(). The key decides which choose method a selection reaches.
QComboBox *SalesForm::addSelect(const QString &key, const QString &label)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(
        new KKitLabel(label, sales_type::kAddSelectDemiBoldPx, QFont::DemiBold, salesrev::kMuted));
    auto *combo = new QComboBox;
    combo->setMinimumHeight(40);
    // Sizes the box by a minimum of eight characters instead of its longest entry, so a long name
    // cannot widen the form. fillSelect() adds the full text as a tooltip for entries that get
    // cut.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->setAccessibleName(label);
    column->addWidget(combo);
    // Keeps the combo at the top of its cell when the neighbour on the same line is taller, for
    // instance while it shows an error.
    column->addStretch(1);
    QPointer<SalesForm> self(this);
    // activated reports choices by the user, not index changes made by code, and it also fires
    // when the current entry is picked again.
    connect(combo, &QComboBox::activated, this, [self, combo, key](int index) {
        if (!self || self->m_filling)
            return;
        // Copied out before the choose method runs, because that method clears and refills this
        // same combo box.
        QString chosen = combo->itemData(index).toString();
        if (index < 0 && combo->count() > 0)
            chosen = combo->itemData(0).toString();
        if (key == u"_service")
            self->chooseService(chosen);
        else if (key == u"_calc")
            self->chooseCalc(chosen);
        else if (key == u"_worker")
            self->chooseWorker(chosen);
        else
            self->chooseStatus(chosen);
    });
    m_controls.append({box, true});
    return combo;
}

// Rebuilds a box from its choices and selects the entry whose key equals the value. If none
// matches, the first entry is shown, and if several match, the last one wins. The caller's stored
// value is not changed, so it must be settled beforehand or box and member disagree.
void SalesForm::fillSelect(QComboBox *box, const QString &key,
                           const QList<QPair<QString, QString>> &choices, const QString &value)
{
    m_filling = true;
    box->clear();
    int shown = 0;
    for (int i = 0; i < choices.size(); ++i) {
        box->addItem(choices.at(i).second, choices.at(i).first);
        box->setItemData(i, choices.at(i).second, Qt::ToolTipRole);
        if (choices.at(i).first == value)
            shown = i;
    }
    if (!choices.isEmpty())
        box->setCurrentIndex(shown);
    // The object name carries the current value, for example "_status-active", so it changes with
    // each selection and a lookup by name has to include that value.
    box->setObjectName(key + QLatin1Char('-') + value);
    box->setEnabled(!m_busy);
    m_filling = false;
}

// Picks the staff list for the current service. The service may be held as the key or as the label
// shown for that key, and both lead to "card"; everything else leads to "posting".
QString SalesForm::staffSource() const
{
    QString cardLabel;
    for (const auto &choice : m_serviceChoices)
        if (choice.first == u"カード")
            cardLabel = choice.second;
    // The null test matters because Qt treats a null string as equal to an empty one: without it,
    // an empty service would count as card whenever the choices lack that key.
    const bool card = (!cardLabel.isNull() && m_service == cardLabel) || m_service == u"カード";
    return card ? QStringLiteral("card") : QStringLiteral("posting");
}

// Lists the keys in the same order and form as the entries refreshWorkers() builds: first the
// empty key for the default, then source and id, such as "card:7". Both methods must change
// together.
QStringList SalesForm::workerKeys() const
{
    QStringList keys{QString()};
    const QString source = staffSource();
    for (const SalesStaffMember &person : m_in.staff.value(source))
        keys.append(source + QLatin1Char(':') + person.id);
    return keys;
}

void SalesForm::refreshWorkers()
{
    if (!m_workerBox)
        return;
    QList<QPair<QString, QString>> choices{{QString(), m_in.t(QStringLiteral("default_all"))}};
    const QString source = staffSource();
    for (const SalesStaffMember &person : m_in.staff.value(source))
        choices.append(
            {source + QLatin1Char(':') + person.id, person.code + QLatin1Char(' ') + person.name});
    // A worker from the other list is dropped. With "card:7" stored and a service that leads to
    // "posting", the list holds only "posting:" keys, so the selection falls back to the empty
    // default and save() sends an empty worker_ref.
    if (!salesform::hasKey(choices, m_worker))
        m_worker.clear();
    fillSelect(m_workerBox, QStringLiteral("_worker"), choices, m_worker);
}

void SalesForm::chooseService(const QString &key)
{
    m_edited = true;
    // Must be set before refreshWorkers(), which reads it through staffSource() to choose the
    // staff list. The worker is reset with each service choice, even when both services share a
    // list.
    m_service = key;
    m_worker.clear();
    fillSelect(m_serviceBox, QStringLiteral("_service"), m_serviceChoices, m_service);
    refreshWorkers();
}

void SalesForm::chooseCalc(const QString &key)
{
    m_edited = true;
    m_calc = key;
    fillSelect(m_calcBox, QStringLiteral("_calc"), m_calcChoices, m_calc);
}

void SalesForm::chooseWorker(const QString &key)
{
    m_edited = true;
    m_worker = key;
    // Going through refreshWorkers() rather than straight to fillSelect() also checks the key, so
    // one that is not in the list ends up as the empty default.
    refreshWorkers();
}

void SalesForm::chooseStatus(const QString &key)
{
    m_edited = true;
    m_status = key;
    fillSelect(m_statusBox, QStringLiteral("_status"),
               {{QStringLiteral("active"), QStringLiteral("active")},
                {QStringLiteral("inactive"), QStringLiteral("inactive")}},
               m_status);
}

// Gives the text as it stands in the input, untrimmed; an unknown key gives an empty string.
QString SalesForm::text(const QString &key) const
{
    const auto it = m_fields.constFind(key);
    if (it == m_fields.constEnd())
        return {};
    return it->note ? it->note->toPlainText() : it->line->text();
}

QString SalesForm::errorOf(const QString &key) const
{
    const auto it = m_fields.constFind(key);
    // Asks isHidden() rather than isVisible(), since the latter is also false while the form
    // itself is not on screen and would then conceal a real error.
    return it == m_fields.constEnd() || it->error->isHidden() ? QString() : it->error->text();
}

void SalesForm::setBusy(bool busy)
{
    // Remembered as well as applied, because save() refuses to run while busy and fillSelect()
    // sets the enabled state of a refilled box from it.
    m_busy = busy;
    for (const Field &field : std::as_const(m_fields)) {
        if (field.line)
            field.line->setEnabled(!busy);
        if (field.note)
            field.note->setEnabled(!busy);
        if (field.calendar)
            field.calendar->setEnabled(!busy);
    }
    // In the fixed-cost form only the status box exists, hence the null test.
    for (QComboBox *box : {m_serviceBox, m_calcBox, m_workerBox, m_statusBox})
        if (box)
            box->setEnabled(!busy);
    m_save->setEnabled(!busy);
    if (m_cancel)
        m_cancel->setEnabled(!busy);
}

// Checks all fields, then hands the body to the post callback. Returns false while busy or when a
// field fails, and true once the body is built, even if no callback is set. It changes neither
// m_busy nor m_edited.
bool SalesForm::save()
{
    if (m_busy)
        return false;
    bool ok = true;
    // Does not stop at the first failure, so all wrong fields are marked in one go and corrected
    // ones lose their old mark. Blank text fails only where the field is required: an empty
    // unit_price is refused, an empty standard_hours passes.
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        Field &field = it.value();
        // Trimmed first, so a field holding only spaces counts as empty.
        const QString value = text(field.key).trimmed();
        bool passes = true;
        if (field.required && value.isEmpty())
            passes = false;
        else if (field.number && !value.isEmpty() && !salesrev::isFormNumber(value))
            passes = false;
        else if (field.date && !value.isEmpty() && !salesrev::isFormDate(value))
            passes = false;
        field.error->setText(field.label);
        field.error->setVisible(!passes);
        ok = ok && passes;
    }
    if (!ok)
        return false;
    kjson::Object body;
    body["action"] = m_in.fixed ? "save_fixed_cost" : "save_sales_setting";
    const kjson::Value *id = kjson::at(m_in.record, "id");
    // The record's id is passed on in its own JSON type; 0 stands in when the record has none.
    body["id"] = id ? *id : kjson::Value(0);
    body["status"] = kjson::jstr(m_status);
    const QStringList keys =
        m_in.fixed ? QStringList{QStringLiteral("label"), QStringLiteral("amount"),
                                 QStringLiteral("internal_note")}
                   : QStringList{QStringLiteral("unit_price"), QStringLiteral("standard_hours"),
                                 QStringLiteral("effective_from"), QStringLiteral("effective_to"),
                                 QStringLiteral("internal_note")};
    // Numbers and dates travel as trimmed text, without conversion.
    for (const QString &key : keys)
        body[key.toStdString()] = kjson::jstr(text(key).trimmed());
    if (!m_in.fixed) {
        body["service_type"] = kjson::jstr(m_service);
        body["calc_mode"] = kjson::jstr(m_calc);
        body["worker_ref"] = kjson::jstr(m_worker);
    }
    // The last step on purpose of order: the body is moved away here, and no member is touched
    // after the callback returns.
    if (m_in.post)
        m_in.post(std::move(body));
    return true;
}

// Takes the key by value because the coroutine outlives the click that started it, and a reference
// could dangle by the time the picker closes.
QCoro::Task<void> SalesForm::pickDate(QString key)
{
    QPointer<SalesForm> guard(this);
    const auto it = m_fields.constFind(key);
    if (it == m_fields.constEnd() || !it->line)
        co_return;
    KDatePickerOptions options;
    options.minimum = salesform::kFirstDay;
    options.maximum = salesform::kLastDay;
    const QDate current =
        QDate::fromString(it->line->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    // A date outside the range opens on today rather than on the nearest allowed day.
    if (salesrev::isFormDate(it->line->text()) && current >= salesform::kFirstDay &&
        current <= salesform::kLastDay)
        options.initial = current;
    options.objectName = (m_in.fixed ? QStringLiteral("fixed-") : QStringLiteral("sales-")) + key +
                         QStringLiteral("-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The form may have been destroyed while the picker was open, so the guard is tested before
    // any member is used. A picker closed without a choice leaves the field as it was.
    if (!guard || !picked)
        co_return;
    // Looked up again instead of keeping the iterator across the wait, during which the map could
    // have changed.
    const auto field = m_fields.constFind(key);
    if (field != m_fields.constEnd() && field->line) {
        field->line->setText(picked->date.toString(QStringLiteral("yyyy-MM-dd")));
        m_edited = true;
    }
}

// Lays the controls out anew in list order. With two columns the sales setting gives: service and
// calculation on row 0, price and hours on row 1, worker on 2, hint on 3, both dates on 4, status
// on 5, note on 6. With one column each control gets its own row, 0 to 9.
void SalesForm::place()
{
    // takeAt() hands over the layout item, not the widget, so deleting it leaves the control and
    // its contents alive for the new arrangement.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    int row = 0;
    int col = 0;
    for (const Control &control : std::as_const(m_controls)) {
        if (m_two && control.half) {
            m_grid->addWidget(control.widget, row, col);
            if (++col == 2) {
                col = 0;
                ++row;
            }
            continue;
        }
        // A half-width control still waiting for a partner keeps its row to itself. Status sits at
        // row 5 with col at 1, so the full-width note moves on to row 6.
        if (col != 0) {
            col = 0;
            ++row;
        }
        m_grid->addWidget(control.widget, row, 0, 1, m_two ? 2 : 1);
        ++row;
    }
    m_grid->setColumnStretch(0, 1);
    // The stretch has to be set back to 0 for one column, because the grid remembers it and the
    // empty second column would go on claiming half the width.
    m_grid->setColumnStretch(1, m_two ? 1 : 0);
}

void SalesForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool two = event->size().width() >= kTwoColumnsFrom;
    // Rearranges only when the width crosses the threshold, not on each resize step.
    if (two != m_two) {
        m_two = two;
        place();
    }
}
