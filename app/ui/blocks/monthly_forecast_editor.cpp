/*
 * Shows monthly forecast amounts, one entry for logistics and one per card brand, and lets the
 * user replace or clear the manual ones. The widget keeps no state per entry: each change of data
 * or of the saving flag throws the card away and builds it again from `m_data`. A button starts
 * the `edit` coroutine, which shows a dialog, waits for it to close and hands the resulting object
 * to the save callback. It never changes `m_data` itself, so a saved amount appears only once the
 * owner calls `setData`. Since the editor can be destroyed while `edit` is suspended, the
 * coroutine checks a guarded pointer before touching it again.
 */
#include "ui/blocks/monthly_forecast_editor.h"

#include "core/detach.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/sleep_for.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>

namespace monthly_forecast {

// Pause between the dialog's closing and the save callback. The editor can be destroyed during it,
// which is why `edit` tests its guard a second time afterwards.
constexpr std::chrono::milliseconds kReleaseDelay{250};

/// An entry: its rows, 10 above and below, and a divider along its bottom.
class Entry final : public QWidget {
public:
    explicit Entry(QWidget *parent = nullptr) : QWidget(parent)
    {
        column = new QVBoxLayout(this);
        column->setContentsMargins(0, 10, 0, 10);
        column->setSpacing(0);
    }
    // Rows are added here directly by `entry`. The layout belongs to the widget; its bottom margin
    // keeps the rows clear of the divider line.
    QVBoxLayout *column;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(0, height() - 1, width(), 1), KRole::kDivider);
    }
};

KKitLabel *text(const QString &value, KTheme::Type role, const QColor &color, QWidget *parent)
{
    const KTheme::TypeSpec spec = KTheme::spec(role);
    auto *label = new KKitLabel(value, spec.px, QFont::Weight(spec.weight), color, parent);
    label->setWordWrap(true);
    return label;
}

// A missing key and a JSON null both mean "no amount"; a 0 is an amount, so a forecast set to zero
// still counts as manual and can be cleared.
bool isSet(const kjson::Value *value)
{
    return value && !value->is_null();
}

/// The amount the dialog's field starts with.
QString startAmount(const kjson::Value *value)
{
    if (!isSet(value))
        return {};
    // Format 'f' with no decimals keeps large amounts free of an exponent: 1200000 gives
    // "1200000", where the default format would give "1.2e+06", which `cleanAmount` rejects.
    if (value->is_number())
        return QString::number(kjson::number(value).value_or(0.0), 'f', 0);
    return kjson::str(value);
}

} // namespace monthly_forecast

MonthlyForecastEditor::MonthlyForecastEditor(kjson::Object data, bool saving, OnSave onSave,
                                             QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_saving(saving), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("monthly-forecast"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Must come last: `rebuild` adds the card to `m_layout` and reads the members set above.
    rebuild();
}

void MonthlyForecastEditor::setData(kjson::Object data)
{
    // The data is replaced as a whole, not merged, so it must carry the labels and the edit
    // permission as well as the amounts. The saving flag stays as it was.
    m_data = std::move(data);
    rebuild();
}

void MonthlyForecastEditor::setSaving(bool saving)
{
    // Rebuilding is what greys the buttons out or enables them again; it also closes any history
    // list the user had opened. A dialog already open works on its own copy of the item.
    m_saving = saving;
    rebuild();
}

QString MonthlyForecastEditor::t(const char *key) const
{
    // The wording travels with the data under "labels", so new data can change the texts too.
    return kjson::str(kjson::object(kjson::at(m_data, "labels")), key);
}

// Strips what people type around a number and refuses the rest: "¥1,200 " gives "1200", while
// "12a", "-5" and "1.5" give nullopt. Input with no digits, such as "" or "¥", gives an empty
// string, not nullopt; the dialog relies on that difference to tell "no amount" from "invalid".
std::optional<QString> MonthlyForecastEditor::cleanAmount(const QString &typed)
{
    QString out;
    for (QChar c : typed) {
        if (c == u',' || c == QChar(0x00A5) || c == QChar(0xFFE5) || c.isSpace() ||
            c == QChar(0x3000))
            continue;
        const bool digit = (c >= u'0' && c <= u'9') || (c >= QChar(0xFF10) && c <= QChar(0xFF19));
        if (!digit)
            return std::nullopt;
        out.append(c);
    }
    return out;
}

// Cuts after `limit` code points, not UTF-16 units, so a surrogate pair is never split. With limit
// 2 and the text "a", a pair, "b", the loop counts "a" (at = 1), then the pair (at = 3), and
// returns the first three units. A lone surrogate counts as one; text within the limit comes back
// unchanged.
QString MonthlyForecastEditor::limitCodePoints(const QString &text, int limit)
{
    int points = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype step = text.at(at).isHighSurrogate() && at + 1 < text.size() &&
                                       text.at(at + 1).isLowSurrogate()
                                   ? 2
                                   : 1;
        if (points == limit)
            return text.left(at);
        ++points;
        at += step;
    }
    return text;
}

void MonthlyForecastEditor::rebuild()
{
    // The old card leaves the layout and the widget tree at once, but its deletion waits for the
    // event loop, so a rebuild triggered from one of its own buttons does not destroy that button
    // while its click is still being handled.
    if (m_card) {
        m_layout->removeWidget(m_card);
        m_card->hide();
        m_card->setParent(nullptr);
        m_card->deleteLater();
    }
    m_card = nullptr;
    const kjson::Object logistics = kjson::object(kjson::at(m_data, "logistics"));
    const kjson::Object cards = kjson::object(kjson::at(m_data, "cards"));
    const bool withLogistics = kjson::isTrue(kjson::at(logistics, "enabled"));
    const bool withCards = kjson::isTrue(kjson::at(cards, "enabled"));
    // With neither section enabled no card exists and the top margin goes too, so the editor takes
    // no room in the page. `m_card` stays null, which the next rebuild accepts.
    if (!withLogistics && !withCards) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        updateGeometry();
        return;
    }
    m_layout->setContentsMargins(0, 12, 0, 0);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (withLogistics)
        column->addWidget(entry(logistics, false));
    if (withCards) {
        KKitLabel *heading =
            monthly_forecast::text(t("cards_title"), KTheme::Type::TitleSmall, KRole::kText, inner);
        heading->setObjectName(QStringLiteral("monthly-forecast-cards-title"));
        column->addWidget(heading);
        const QString help = t("cards_help");
        if (!help.isEmpty()) {
            KKitLabel *line =
                monthly_forecast::text(help, KTheme::Type::Caption, KRole::kTextMuted, inner);
            line->setObjectName(QStringLiteral("monthly-forecast-cards-help"));
            column->addWidget(line);
        }
        // Brands keep the order of the data. Each one's "brand" text becomes part of its widgets'
        // object names, so two equal brands would share names.
        for (const kjson::Object &brand : kjson::objects(kjson::at(cards, "brands")))
            column->addWidget(entry(brand, true));
    }
    auto *card = new KAccentCard(inner, std::nullopt, QMargins(12, 12, 12, 12), this);
    card->setObjectName(QStringLiteral("monthly-forecast-card"));
    m_layout->addWidget(card);
    m_card = card;
    updateGeometry();
}

// Builds one entry from top to bottom: title, automatic and manual amounts, a notice if locked,
// the buttons if editable, and the history if there is any. `brand` picks the keys and labels, as
// card brands and logistics use different ones.
QWidget *MonthlyForecastEditor::entry(const kjson::Object &item, bool brand)
{
    const bool canEdit = kjson::isTrue(kjson::at(m_data, "can_edit"));
    // A brand is locked by its "statement" flag, logistics by "invoiced". A locked entry shows a
    // notice in place of its buttons, whatever the edit permission.
    const bool locked = kjson::isTrue(kjson::at(item, brand ? "statement" : "invoiced"));
    // Inside the button branch below only `m_saving` can still make this false: during a save the
    // buttons stay visible but disabled, so the layout does not jump.
    const bool enabled = canEdit && !locked && !m_saving;
    const QString word = brand ? kjson::str(kjson::at(item, "brand")) : QStringLiteral("logistics");
    const bool manual = monthly_forecast::isSet(kjson::at(item, "amount"));

    auto *box = new monthly_forecast::Entry;
    box->setObjectName(QStringLiteral("monthly-forecast-") + word);
    box->column->addWidget(monthly_forecast::text(brand ? word : t("logistics_title"),
                                                  KTheme::Type::BodyStrong, KRole::kText, box));
    auto *amounts = new QWidget(box);
    auto *flow = new KFlowLayout(amounts, 18, 5);
    flow->setContentsMargins(0, 5, 0, 0);
    KKitLabel *automatic = monthly_forecast::text(t("automatic") + QStringLiteral(": ") +
                                                      kjson::str(item, "auto_amount_label"),
                                                  KTheme::Type::Body, KRole::kText, amounts);
    automatic->setObjectName(QStringLiteral("monthly-forecast-auto"));
    flow->addWidget(automatic);
    KKitLabel *manualLabel = monthly_forecast::text(
        t("manual") + QStringLiteral(": ") +
            (manual ? kjson::str(item, "amount_label") : QStringLiteral("—")),
        KTheme::Type::Body, KRole::kText, amounts);
    manualLabel->setObjectName(QStringLiteral("monthly-forecast-manual"));
    flow->addWidget(manualLabel);
    box->column->addWidget(amounts);
    if (locked) {
        box->column->addSpacing(6);
        KKitLabel *notice = monthly_forecast::text(t(brand ? "statement" : "invoice_replaces"),
                                                   KTheme::Type::Caption, KRole::kTextMuted, box);
        notice->setObjectName(QStringLiteral("monthly-forecast-notice"));
        box->column->addWidget(notice);
    }
    if (canEdit && !locked) {
        auto *buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 8, 0, 0);
        buttons->setSpacing(KTheme::kSpaceS);
        const QString editText = t("edit").isEmpty() ? t("save") : t("edit");
        auto *edit =
            new QPushButton(KIcons::named(QStringLiteral("edit"), KTheme::kPrimary), editText, box);
        edit->setIconSize(QSize(16, 16));
        edit->setObjectName(QStringLiteral("monthly-forecast-save-") + word);
        edit->setEnabled(enabled);
        // `item` refers to data that a later rebuild may replace, so the click handlers hold their
        // own copy; `edit` then takes it by value, which keeps it in the coroutine's frame even if
        // these buttons are deleted.
        const kjson::Object copy = item;
        connect(edit, &QPushButton::clicked, this, [this, copy, brand] {
            // `this->` is needed: the local button named `edit` hides the method.
            kDetach(this->edit(copy, brand, false), QStringLiteral("editing a forecast"));
        });
        buttons->addWidget(edit);
        // Clearing makes sense only where a manual amount is set; it runs the same dialog without
        // the amount field.
        if (manual) {
            auto *clear = new QPushButton(t(brand ? "cards_clear" : "clear"), box);
            clear->setFlat(true);
            clear->setObjectName(QStringLiteral("monthly-forecast-clear-") + word);
            clear->setEnabled(enabled);
            connect(clear, &QPushButton::clicked, this, [this, copy, brand] {
                kDetach(this->edit(copy, brand, true), QStringLiteral("clearing a forecast"));
            });
            buttons->addWidget(clear);
        }
        buttons->addStretch(1);
        box->column->addLayout(buttons);
    }
    const QList<kjson::Object> history = kjson::objects(kjson::at(item, "history"));
    if (!history.isEmpty()) {
        auto *toggle = new QToolButton(box);
        toggle->setObjectName(QStringLiteral("monthly-forecast-history-") + word);
        toggle->setText(t("history"));
        toggle->setCheckable(true);
        toggle->setChecked(false);
        toggle->setAutoRaise(true);
        toggle->setArrowType(Qt::RightArrow);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        box->column->addSpacing(6);
        box->column->addWidget(toggle);
        auto *lines = new QWidget(box);
        lines->setObjectName(QStringLiteral("monthly-forecast-history-lines"));
        auto *list = new QVBoxLayout(lines);
        list->setContentsMargins(0, 4, 0, 0);
        list->setSpacing(KTheme::kSpaceS);
        for (const kjson::Object &change : history) {
            // One line per change, for example "created_at · actor_name · amount_label · note". A
            // change without an amount was a clearing and shows the "clear" label in that place;
            // an empty note is left out along with its separator.
            QStringList parts{kjson::str(change, "created_at"), kjson::str(change, "actor_name"),
                              monthly_forecast::isSet(kjson::at(change, "amount"))
                                  ? kjson::str(change, "amount_label")
                                  : t("clear")};
            const QString note = kjson::str(change, "note");
            if (!note.isEmpty())
                parts.append(note);
            KKitLabel *line = monthly_forecast::text(parts.join(QStringLiteral(" · ")),
                                                     KTheme::Type::Caption, KRole::kText, lines);
            line->setObjectName(QStringLiteral("monthly-forecast-history-line"));
            list->addWidget(line);
        }
        // Every build starts with the list closed, matching the unchecked toggle and its
        // right-pointing arrow.
        lines->setVisible(false);
        connect(toggle, &QToolButton::toggled, lines, [toggle, lines](bool open) {
            toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            lines->setVisible(open);
        });
        box->column->addWidget(lines);
    }
    return box;
}

// Runs one edit from dialog to save. Everything up to the first `co_await` happens inside the
// click; the parameters are by value because the coroutine outlives the caller's arguments.
// `clear` drops the amount field and sends a null amount, still with a note.
QCoro::Task<void> MonthlyForecastEditor::edit(kjson::Object item, bool brand, bool clear)
{
    // Taken before the first suspension, while `this` is certainly alive; it becomes null when the
    // editor is destroyed.
    QPointer<MonthlyForecastEditor> guard(this);
    const kjson::Value *brandAt = kjson::at(item, "brand");
    // The brand goes back in the saved object as the JSON value it came as, while `word` is only
    // its text for the title and the confirmation.
    const kjson::Value brandValue = brandAt ? *brandAt : kjson::Value(nullptr);
    const QString word = kjson::str(kjson::at(item, "brand"));
    const QString title = brand ? word : t("logistics_title");

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("monthly-forecast-dialog-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(0);
    KKitLabel *heading =
        monthly_forecast::text(title, KTheme::Type::TitleSmall, KRole::kText, content);
    heading->setObjectName(QStringLiteral("monthly-forecast-dialog-title"));
    column->addWidget(heading);
    column->addSpacing(KTheme::kSpaceM);
    QString confirm = brand ? t("card_confirm") : t("confirm_save");
    if (brand)
        confirm.replace(QStringLiteral("%s"), word);
    KKitLabel *confirmText =
        monthly_forecast::text(confirm, KTheme::Type::Body, KRole::kText, content);
    confirmText->setObjectName(QStringLiteral("monthly-forecast-confirm-text"));
    column->addWidget(confirmText);
    column->addSpacing(KTheme::kSpaceM);

    // Both stay null when clearing. The confirm handler reads them only in its other branch, and
    // the focus step tests `amount` first.
    QLineEdit *amount = nullptr;
    QLabel *error = nullptr;
    if (clear) {
        KKitLabel *clearing = monthly_forecast::text(
            t(brand ? "cards_clear" : "clear"), KTheme::Type::BodyStrong, KRole::kText, content);
        clearing->setObjectName(QStringLiteral("monthly-forecast-clearing"));
        column->addWidget(clearing);
    } else {
        column->addWidget(
            monthly_forecast::text(t("amount"), KTheme::Type::Caption, KRole::kTextMuted, content));
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        auto *prefix = new QLabel(QStringLiteral("¥ "), content);
        prefix->setTextFormat(Qt::PlainText);
        row->addWidget(prefix);
        amount = new QLineEdit(monthly_forecast::startAmount(kjson::at(item, "amount")), content);
        amount->setObjectName(QStringLiteral("monthly-forecast-amount"));
        // Only a hint to on-screen keyboards and input methods; a hardware keyboard can still
        // enter anything, so the real check is `cleanAmount` on confirmation.
        amount->setInputMethodHints(Qt::ImhDigitsOnly);
        row->addWidget(amount, 1);
        column->addLayout(row);
        error = monthly_forecast::text(t("invalid_amount"), KTheme::Type::Caption, KRole::kDanger,
                                       content);
        error->setObjectName(QStringLiteral("monthly-forecast-error"));
        error->setVisible(false);
        column->addWidget(error);
    }
    column->addSpacing(KTheme::kSpaceM);
    column->addWidget(
        monthly_forecast::text(t("note"), KTheme::Type::Caption, KRole::kTextMuted, content));
    auto *note = new QPlainTextEdit(content);
    note->setObjectName(QStringLiteral("monthly-forecast-note"));
    // Tab moves on to the buttons instead of entering a tab character in the note.
    note->setTabChangesFocus(true);
    const int lineHeight = note->fontMetrics().lineSpacing();
    note->setFixedHeight(lineHeight * 2 + 12);
    column->addWidget(note);
    auto *counter = new QLabel(QStringLiteral("0/%1").arg(kNoteLimit), content);
    counter->setObjectName(QStringLiteral("monthly-forecast-note-counter"));
    counter->setTextFormat(Qt::PlainText);
    counter->setAlignment(Qt::AlignRight);
    column->addWidget(counter);
    connect(note, &QPlainTextEdit::textChanged, counter, [note, counter] {
        const QString typed = note->toPlainText();
        const QString kept = limitCodePoints(typed, kNoteLimit);
        if (kept != typed) {
            // A paste past the limit keeps what fits.
            const QSignalBlocker block(note);
            // Signals are blocked, or this call would run the handler again from inside itself.
            // Setting the text puts the cursor at the start, hence the move to the end. What falls
            // off is always the tail, even when the excess was typed in the middle.
            note->setPlainText(kept);
            note->moveCursor(QTextCursor::End);
        }
        // Counts code points, the same unit as the limit, so a surrogate pair adds one to the
        // figure.
        counter->setText(QStringLiteral("%1/%2").arg(kept.toUcs4().size()).arg(kNoteLimit));
    });

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 16, 0, 0);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(t("cancel"), content);
    cancel->setObjectName(QStringLiteral("monthly-forecast-cancel"));
    auto *ok = new QPushButton(clear ? t(brand ? "cards_clear" : "clear") : t("save"), content);
    ok->setObjectName(QStringLiteral("monthly-forecast-confirm"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("monthly-forecast-dialog"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    content->setFixedWidth(400);
    scroll->setWidget(content);
    scroll->setMinimumWidth(400);
    // Short content gets its full height, while taller content stops at 560 and scrolls: a hint of
    // 430 gives 430, one of 700 gives 560.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), 560));

    // Shared by the confirm handler, which fills it, and this coroutine, which reads it after the
    // dialog has closed. It stays empty unless the input was accepted.
    auto result = std::make_shared<std::optional<kjson::Object>>();
    connect(cancel, &QPushButton::clicked, scroll,
            [scroll] { KOverlayHost::close(scroll, std::nullopt); });
    const QString action =
        brand ? QStringLiteral("card_forecast_save") : QStringLiteral("logistics_forecast_save");
    connect(ok, &QPushButton::clicked, scroll,
            [scroll, amount, error, note, result, action, brand, clear, brandValue] {
                kjson::Object out;
                out["action"] = kjson::jstr(action);
                if (clear) {
                    // Clearing has no action of its own: it is the ordinary save action with a
                    // null amount.
                    out["amount"] = nullptr;
                } else {
                    const std::optional<QString> cleaned = cleanAmount(amount->text());
                    // Invalid input shows the error line and leaves the dialog open with the typed
                    // text; nothing is stored in `result`.
                    if (!cleaned) {
                        error->setVisible(true);
                        return;
                    }
                    // An emptied field is sent as null, so it has the same effect on the saved
                    // object as the clear button. An amount goes out as a string of digits, not as
                    // a JSON number.
                    if (cleaned->isEmpty())
                        out["amount"] = nullptr;
                    else
                        out["amount"] = kjson::jstr(*cleaned);
                }
                if (brand)
                    out["brand"] = brandValue;
                out["note"] = kjson::jstr(note->toPlainText());
                *result = std::move(out);
                KOverlayHost::close(scroll, QVariant(true));
            });
    KOverlayOptions options;
    options.maxWidth = 440;
    options.objectName = QStringLiteral("monthly-forecast-dialog-surface");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(scroll, options);
    if (amount) {
        QPointer<QLineEdit> field = amount;
        // Queued before the `co_await`, since the code after that runs only when the dialog has
        // closed. The zero delay sets the focus on the next pass of the event loop, and the
        // guarded pointer covers a dialog that is gone by then.
        QTimer::singleShot(0, field, [field] {
            if (field)
                field->setFocus();
        });
    }
    const std::optional<QVariant> closed = co_await std::move(shown);
    // Dismissed, or gone with its window (the editor too, then): nothing to release or save, and
    // nothing left to wait for.
    if (!guard || !closed || !*result)
        co_return;
    // The dialog's fields are released a moment after it closed, before anything is saved.
    QCoro::Task<void> waiting = kSleepFor(this, monthly_forecast::kReleaseDelay);
    co_await std::move(waiting);
    // The editor may have been destroyed during the pause, so `guard` has to be tested before
    // `m_onSave`, which is a member. An empty callback means there is nobody to save, and the
    // input is dropped.
    if (!guard || !closed || !*result || !m_onSave)
        co_return;
    const kjson::Object saved = **result;
    try {
        QCoro::Task<void> saving = m_onSave(saved);
        // Nothing after this touches the editor, so it may be gone by the time the save ends.
        co_await std::move(saving);
    } catch (...) {
        // The owner reports its own failures.
    }
}
