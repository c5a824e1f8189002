/*
 * Lets the user build one form amount out of described lines and hands the resulting form changes
 * to an owner callback. An edit first alters the widget's own state, then goes through change(),
 * which syncs the controls, repeats validation once that has been asked for, and ends in
 * emitChange(). There the total is written to the target field, while the value found there
 * earlier is held so that it can be given back. The line edits themselves are the store for
 * descriptions and amounts: lines() reads them afresh for total, JSON and validation.
 */
#include "screens/finance/finance_manual_composition.h"

#include "screens/finance/model/dashboard_values.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

namespace finance_manual_composition {

// Plain text format keeps markup in the given text literal: a caption holding "<b>" shows those
// characters. Word wrap makes the height depend on the width, which is why the short currency
// suffix turns it off again.
QLabel *label(const QString &text, const QString &name, QWidget *parent)
{
    auto *out = new QLabel(text, parent);
    out->setObjectName(name);
    out->setTextFormat(Qt::PlainText);
    out->setWordWrap(true);
    return out;
}

// Starts empty and explicitly hidden, so showing the parent later does not reveal it;
// showLineErrors() and validate() turn it on.
QLabel *errorLabel(QWidget *parent)
{
    auto *out = label(QString(), QStringLiteral("composition-error-text"), parent);
    QPalette palette = out->palette();
    palette.setColor(QPalette::WindowText, KTheme::kError);
    out->setPalette(palette);
    out->hide();
    return out;
}

/// The first `limit` code points of `text`.
QString codePoints(const QString &text, int limit)
{
    // Counting in UTF-32 keeps a surrogate pair whole. With a limit of 3, "ab" plus an emoji plus
    // "c" has 5 QChars but 4 code points, and the result keeps the emoji and drops only the "c".
    const QList<uint> points = text.toUcs4();
    if (points.size() <= limit)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), limit);
}

} // namespace finance_manual_composition

namespace area::finance {

namespace fmc = finance_manual_composition;

FinanceComposition::FinanceComposition(
    QHash<QString, QString> compositionCopy, QList<QPair<QString, QString>> amountFields,
    kjson::Object formValues, QString currency,
    std::function<void(const FinanceCompositionChange &)> onChanged, bool editable, QWidget *parent)
    : QWidget(parent), m_copy(std::move(compositionCopy)), m_fields(std::move(amountFields)),
      m_formValues(std::move(formValues)), m_currency(std::move(currency)),
      m_onChanged(std::move(onChanged)), m_editable(editable)
{
    setObjectName(QStringLiteral("finance-composition"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_building = true;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(fmc::label(text("hint"), QStringLiteral("composition-hint"), this));

    m_enable = new QCheckBox(text("enable"), this);
    m_enable->setObjectName(QStringLiteral("composition-enable"));
    // Reacts only to a real change: refresh() also calls setChecked(), and by then m_composing
    // already has the new value, so that echo ends here instead of starting another change().
    connect(m_enable, &QCheckBox::toggled, this, [this](bool on) {
        if (m_building || on == m_composing)
            return;
        m_composing = on;
        change();
    });
    column->addWidget(m_enable);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(KTheme::kSpaceS);
    body->addWidget(fmc::label(text("field"), QStringLiteral("composition-field-label"), m_body));
    m_field = new QComboBox(m_body);
    m_field->setObjectName(QStringLiteral("composition-field"));
    m_field->setAccessibleName(text("field"));
    // The caption is shown and the key travels as item data; setTarget() and findData() work with
    // the key alone. A target with no entry gives index -1, which leaves the box without a
    // selection.
    for (const auto &[key, caption] : m_fields)
        m_field->addItem(caption, key);
    m_field->setCurrentIndex(m_field->findData(m_target));
    connect(m_field, &QComboBox::activated, this,
            [this](int index) { setTarget(m_field->itemData(index).toString()); });
    body->addWidget(m_field);
    auto *lines = new QWidget(m_body);
    m_lineColumn = new QVBoxLayout(lines);
    m_lineColumn->setContentsMargins(0, 0, 0, 0);
    m_lineColumn->setSpacing(KTheme::kSpaceM);
    body->addWidget(lines);
    m_add = new QPushButton(KIcons::named(QStringLiteral("add"), KTheme::kPrimary), text("add"),
                            m_body);
    m_add->setObjectName(QStringLiteral("composition-add"));
    connect(m_add, &QPushButton::clicked, this, [this] { addLine(); });
    body->addWidget(m_add, 0, Qt::AlignLeft);
    m_total = fmc::label(QString(), QStringLiteral("composition-total"), m_body);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    body->addWidget(m_total);
    column->addWidget(m_body);
    m_error = fmc::errorLabel(this);
    m_error->setObjectName(QStringLiteral("composition-error"));
    column->addWidget(m_error);

    // appendLine() builds rows without reporting, and refresh() stands in for change(), so the
    // owner's callback is not run during construction. refresh() has to come after the rows, as it
    // sets their enabled state and reads their amounts for the total.
    appendLine();
    appendLine();
    m_building = false;
    refresh();
}

FinanceComposition::~FinanceComposition() = default;

QString FinanceComposition::text(std::string_view key) const
{
    return labelAt(m_copy, key);
}

QList<FinanceCompositionLine> FinanceComposition::lines() const
{
    QList<FinanceCompositionLine> out;
    for (const Line &line : m_lines)
        out.append({line.description->text(), line.amount->text()});
    return out;
}

QString FinanceComposition::totalText() const
{
    return text("total") + QStringLiteral(": ") +
           financeCompositionAmount(financeCompositionTotal(lines())) + QLatin1Char(' ') +
           m_currency;
}

void FinanceComposition::appendLine()
{
    Line line;
    // Ids are never reused, unlike the visible numbers: after rows 0 and 1, removing row 0 and
    // adding one gives id 2 with the placeholder number 2. Object names thus stay unique, even
    // while a removed row awaits deletion.
    line.id = m_nextId++;
    const QString id = QString::number(line.id);
    line.row = new QWidget;
    line.row->setObjectName(QStringLiteral("composition-line-") + id);
    line.layout = new QBoxLayout(QBoxLayout::LeftToRight, line.row);
    line.layout->setContentsMargins(0, 0, 0, 0);
    line.layout->setSpacing(kLineGap);

    auto *descriptionBox = new QWidget(line.row);
    auto *descriptionColumn = new QVBoxLayout(descriptionBox);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->setSpacing(2);
    line.description = new QLineEdit(descriptionBox);
    line.description->setObjectName(QStringLiteral("composition-description-") + id);
    line.descriptionError = fmc::errorLabel(descriptionBox);
    descriptionColumn->addWidget(line.description);
    descriptionColumn->addWidget(line.descriptionError);

    auto *amountBox = new QWidget(line.row);
    auto *amountColumn = new QVBoxLayout(amountBox);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->setSpacing(2);
    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(KTheme::kSpaceXs);
    line.amount = new QLineEdit(amountBox);
    line.amount->setObjectName(QStringLiteral("composition-amount-") + id);
    line.amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *suffix = fmc::label(m_currency, QStringLiteral("composition-currency"), amountBox);
    suffix->setWordWrap(false);
    line.currency = suffix;
    amountRow->addWidget(line.amount, 1);
    amountRow->addWidget(suffix);
    line.amountError = fmc::errorLabel(amountBox);
    amountColumn->addLayout(amountRow);
    amountColumn->addWidget(line.amountError);

    line.remove = new QPushButton(text("remove"), line.row);
    line.remove->setObjectName(QStringLiteral("composition-remove-") + id);
    line.remove->setMinimumSize(kRemoveWidth, kRemoveHeight);

    line.layout->addWidget(descriptionBox, 2);
    line.layout->addWidget(amountBox, 1);
    line.layout->addWidget(line.remove, 0, Qt::AlignTop);

    QLineEdit *description = line.description;
    // textEdited comes from user input and not from setText(), so cutting the text does not
    // re-enter this handler. setText() runs only if something was cut, since it moves the cursor
    // to the end.
    connect(description, &QLineEdit::textEdited, this, [this, description](const QString &value) {
        // The description stops at its limit of code points.
        const QString kept = fmc::codePoints(value, kFinanceCompositionMaxDescription);
        if (kept != value)
            description->setText(kept);
        change();
    });
    connect(line.amount, &QLineEdit::textEdited, this, [this] { change(); });
    // The row pointer identifies the line because indexes move: with three rows, removing the
    // first turns index 2 into 1. The index is looked up at the click.
    QWidget *row = line.row;
    connect(line.remove, &QPushButton::clicked, this, [this, row] {
        for (int i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).row == row) {
                removeLine(i);
                return;
            }
        }
    });
    m_lineColumn->addWidget(line.row);
    m_lines.append(line);
    renumber();
    arrangeLines();
}

void FinanceComposition::renumber()
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString n = QString::number(i + 1);
        const QString description = text("description") + QLatin1Char(' ') + n;
        const QString amount = text("amount") + QLatin1Char(' ') + n;
        m_lines[i].description->setPlaceholderText(description);
        m_lines[i].description->setAccessibleName(description);
        m_lines[i].amount->setPlaceholderText(amount);
        m_lines[i].amount->setAccessibleName(amount);
    }
}

void FinanceComposition::arrangeLines()
{
    // Below kStackedBelow the parts of a line go under each other: 559 pixels stacks, 560 does
    // not. resizeEvent() repeats this choice at a new width, and appendLine() applies it to a new
    // row.
    const bool stacked = width() > 0 && width() < kStackedBelow;
    for (Line &line : m_lines) {
        line.layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        line.layout->setAlignment(line.remove, stacked ? Qt::AlignRight : Qt::AlignTop);
    }
}

void FinanceComposition::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeLines();
}

int FinanceComposition::heightForWidth(int width) const
{
    return layout() ? layout()->totalHeightForWidth(width) : QWidget::heightForWidth(width);
}

void FinanceComposition::setEditable(bool editable)
{
    m_editable = editable;
    refresh();
}

void FinanceComposition::refresh()
{
    m_enable->setEnabled(m_editable);
    m_enable->setChecked(m_composing);
    m_body->setVisible(m_composing);
    m_field->setEnabled(m_editable);
    for (const Line &line : m_lines) {
        line.description->setEnabled(m_editable);
        line.amount->setEnabled(m_editable);
        line.remove->setEnabled(m_editable);
    }
    m_add->setEnabled(m_editable && m_lines.size() < kFinanceCompositionMaxLines);
    const QString total = totalText();
    m_total->setText(total);
    // Qt 6.4 has no announcement event: assistive technology hears the new accessible name.
    m_total->setAccessibleName(total);
    // Showing or hiding the body changes the wanted height, so the parent layout has to ask again.
    updateGeometry();
}

void FinanceComposition::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    for (const Line &line : m_lines)
        line.currency->setText(m_currency);
    refresh();
}

void FinanceComposition::setLine(int index, const QString &description, const QString &amount)
{
    if (!m_editable || index < 0 || index >= m_lines.size())
        return;
    // setText() does not fire textEdited, so both the cut to the limit and the call of change()
    // must be done here.
    m_lines[index].description->setText(
        fmc::codePoints(description, kFinanceCompositionMaxDescription));
    m_lines[index].amount->setText(amount);
    change();
}

void FinanceComposition::addLine()
{
    if (!m_editable || m_lines.size() >= kFinanceCompositionMaxLines)
        return;
    appendLine();
    change();
}

void FinanceComposition::removeLine(int index)
{
    if (!m_editable || index < 0 || index >= m_lines.size())
        return;
    // The line leaves m_lines before change() runs, so that total, JSON and numbering no longer
    // count it.
    const Line line = m_lines.takeAt(index);
    // Released after the current event: the button that removed it may still be in its click.
    line.row->hide();
    line.row->deleteLater();
    renumber();
    change();
}

void FinanceComposition::setComposing(bool on)
{
    if (!m_editable || on == m_composing)
        return;
    m_composing = on;
    change();
}

void FinanceComposition::setTarget(const QString &field)
{
    if (!m_editable || field == m_target)
        return;
    m_target = field;
    change();
}

void FinanceComposition::change()
{
    if (!m_editable)
        return;
    m_field->setCurrentIndex(m_field->findData(m_target));
    refresh();
    // Messages follow edits only after the first validate() call, so a fresh form is not marked
    // while it is being filled in.
    if (m_validated)
        validate();
    emitChange();
}

// Keeps at most one form field taken. Say original_invoiced_amount holds 500: switching on holds
// 500 and sends the total, further edits send new totals, and switching off sends 500 back. On a
// change of target one update carries both the given-back value and the total for the new field.
void FinanceComposition::emitChange()
{
    const QString key = QStringLiteral("original_") + m_target;
    FinanceCompositionChange out;
    // Giving back comes before taking, as both steps share m_takenKey and m_heldValue; in the
    // other order the old field's value would be overwritten.
    if (m_takenKey && (!m_composing || *m_takenKey != key)) {
        out.updates[m_takenKey->toStdString()] = m_heldValue;
        m_takenKey.reset();
        m_heldValue = nullptr;
    }
    if (m_composing) {
        // The earlier value is read once, when the key is taken. Reading it on each edit could
        // pick up the composed total, which the owner may have merged into its form values by
        // then. A missing key is held as null, and null is what goes back.
        if (!m_takenKey) {
            m_takenKey = key;
            const kjson::Value *held = kjson::at(m_formValues, key.toStdString());
            m_heldValue = held ? *held : kjson::Value(nullptr);
        }
        const QList<FinanceCompositionLine> current = lines();
        out.updates[key.toStdString()] =
            kjson::jstr(financeCompositionAmount(financeCompositionTotal(current)));
        out.updates["manual_composition_json"] =
            kjson::jstr(financeCompositionJson(m_target, current));
    } else {
        out.updates["manual_composition_json"] = kjson::jstr(financeCompositionResetJson());
    }
    if (m_takenKey)
        out.heldValues[m_takenKey->toStdString()] = m_heldValue;
    out.takenKey = m_takenKey;
    if (m_onChanged)
        m_onChanged(out);
}

void FinanceComposition::showLineErrors()
{
    const QString error = text("error");
    for (const Line &line : m_lines) {
        // A description of spaces alone counts as empty. With the composition off both flags are
        // false, so old messages disappear.
        const bool badDescription = m_composing && line.description->text().trimmed().isEmpty();
        const bool badAmount = m_composing && !financeCompositionCents(line.amount->text());
        line.descriptionError->setText(error);
        line.descriptionError->setVisible(badDescription);
        line.amountError->setText(error);
        line.amountError->setVisible(badAmount);
    }
}

bool FinanceComposition::validate()
{
    // From here on change() repeats the validation. A composition that is off passes whatever its
    // lines contain.
    m_validated = true;
    showLineErrors();
    const bool valid = !m_composing || financeCompositionValid(lines());
    m_error->setText(text("error"));
    m_error->setVisible(!valid);
    updateGeometry();
    return valid;
}

} // namespace area::finance
