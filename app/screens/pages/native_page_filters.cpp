/*
 * Turns the filters a server-described page declares into a row of widgets, and turns what the
 * user picks back into query entries. The rules in `npf` work out a filter's value, its choices
 * and the text to send; `filterRow` reads them while it builds a new row, and the filter widgets'
 * handlers hand their result to the screen's `set`, which changes the query and reloads. Multiple
 * choices and dates go through a detached coroutine that waits for a dialog, so the screen is held
 * by a `QPointer` and tested again after the wait. Free text takes a detour through `m_freeTexts`,
 * where typing is kept until Enter sends it.
 */
#include "screens/pages/native_page_filters.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/pages/native_page_screen.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/pages_type.h"
#include "ui/blocks/block_chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace native_page_filters {

/// A field with its caption before it: the filter's label, small and grey, then the field.
QWidget *captioned(const QString &caption, QWidget *field, const QString &name)
{
    // `name` goes to the box, so the field keeps the object name its caller gave it. The layout
    // makes the box the parent of both the label and the field, and deleting the box deletes them.
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(KTheme::kSpaceS);
    auto *label = new KKitLabel(caption, pages_type::kNativePageFiltersCaptionPx, QFont::Normal,
                                KTheme::kMuted);
    // The caption comes from the server, so it is shown as typed, even when it looks like markup.
    label->setTextFormat(Qt::PlainText);
    line->addWidget(label);
    line->addWidget(field);
    return box;
}

} // namespace native_page_filters

using namespace native_page_filters;
using area::pages::NativePageFilter;

QString npf::current(const kjson::Object &query, const NativePageFilter &filter)
{
    // The query holds the user's choice, an empty one included; the server's value is the
    // default.
    const std::string key = filter.name.toStdString();
    // With a server value of "open", a query without the entry gives "open", while a query holding
    // "" gives "". A filter the user has emptied therefore does not fall back to the default.
    if (const kjson::Value *entry = kjson::at(query, key))
        return kjson::plainStr(entry);
    return filter.value;
}

QList<npf::Option> npf::options(const NativePageFilter &filter, bool multi)
{
    QList<Option> out;
    QStringList seen;
    for (const Option &one : filter.options) {
        // The values "a", "", "b", "a" become "a", "b" when `multi` is set and "a", "", "b" when
        // it is not. An empty value has no place in a multiple choice: splitting an empty text
        // gives one empty part, which would match such an option and tick it.
        if ((multi && one.value.isEmpty()) || seen.contains(one.value))
            continue;
        seen.append(one.value);
        out.append(one);
    }
    return out;
}

QStringList npf::selection(const QList<Option> &options, const QString &current, bool emptyMeansAll)
{
    // For "b,x,a" over the options a, b and c the result is a, b: the unknown x drops out and the
    // option order replaces the order in the text. An empty text splits into a single empty part,
    // so over options without empty values nothing is selected unless `emptyMeansAll` is set.
    const QStringList parts = current.split(QLatin1Char(','));
    QStringList out;
    for (const Option &option : options)
        if ((current.isEmpty() && emptyMeansAll) || parts.contains(option.value))
            out.append(option.value);
    return out;
}

QString npf::multiResult(QStringList ticked, int optionCount, bool emptyMeansAll)
{
    // Repeats go first, because the size is compared with the number of options below and has to
    // count distinct values.
    ticked.removeDuplicates();
    // With three options and `emptyMeansAll`, ticking all three sends the empty text, which
    // `selection` later reads back as every option. Ticking c and then a sends "a,c".
    if (emptyMeansAll && optionCount > 0 && ticked.size() == optionCount)
        return {};
    // Sorting makes the text depend on the set of ticks and not on the order in which the boxes
    // were clicked.
    std::sort(ticked.begin(), ticked.end());
    return ticked.join(QLatin1Char(','));
}

bool npf::canConfirm(int ticked, int optionCount)
{
    // Confirming with nothing ticked would send an empty text, which can mean "all", so at least
    // one tick is asked for. A list without options has nothing to tick and can still be
    // confirmed.
    return ticked > 0 || optionCount == 0;
}

KDatePickerOptions npf::pickerOptions(const QString &value, bool month, QDate today)
{
    // A month such as "2024-05" has seven characters and gets "-01" to become a full ISO date; a
    // value of any other length is parsed as it stands.
    QDate initial = QDate::fromString(
        month && value.size() == 7 ? value + QStringLiteral("-01") : value, Qt::ISODate);
    // An empty value, or one that is no date, gives an invalid `QDate`, whose year could not be
    // used for the limits below.
    if (!initial.isValid())
        initial = today;
    KDatePickerOptions options;
    options.mode = month ? KDatePickerOptions::Mode::Month : KDatePickerOptions::Mode::Day;
    options.yearFirst = month;
    options.initial = initial;
    // The limits stretch so that the opening day lies inside them. With today in 2025, a value in
    // 2010 gives 2010 to 2028, and a value in 2031 gives 2015 to 2031.
    options.minimum = QDate(std::min(2015, initial.year()), 1, 1);
    options.maximum = QDate(std::max(initial.year(), today.year() + 3), 12, 31);
    options.objectName = QStringLiteral("np-date-picker");
    return options;
}

QString npf::pickText(QDate day, bool month)
{
    // Capital "MM" is the month in Qt's formats, while "mm" would be minutes. `pickerOptions` can
    // read both forms back.
    return day.toString(month ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
}

// The filter and the current text are taken by value because the coroutine is suspended while the
// dialog is open, and the caller's own copies may be gone by then. `from` is used only before the
// wait, to find the overlay host.
QCoro::Task<std::optional<QString>> npf::askMulti(QWidget *from, NativePageFilter filter,
                                                  QString current)
{
    KOverlayHost *host = from ? KOverlayHost::of(from) : nullptr;
    // Without a host no dialog can open; the result is the same as for a cancel, so the caller
    // leaves the query alone.
    if (!host)
        co_return std::nullopt;
    const QList<Option> choices = options(filter, true);
    const bool emptyMeansAll = filter.emptyMeansAll;
    // The list is shared because the checkbox handlers change it and the confirm handler reads it;
    // it lives as long as one of them or this coroutine holds it.
    auto ticked = std::make_shared<QStringList>(selection(choices, current, emptyMeansAll));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("np-multi"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceL, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    auto *title = new KKitLabel(filter.label, pages_type::kNativePageFiltersTitlePx, QFont::Bold,
                                KTheme::kText);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("np-multi-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(KTheme::kSpaceXs);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("np-multi-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    buttons->addWidget(cancel);
    // An own copy, since the "&" replacement below edits the text in place. A button reads "&" as
    // a shortcut mark, and doubling it shows the character itself.
    QString okLabel = filter.applyLabel;
    if (okLabel.isEmpty())
        okLabel = S::t(QStringLiteral("common_confirm"));
    auto *ok = new QPushButton(okLabel.replace(QLatin1Char('&'), QStringLiteral("&&")));
    ok->setObjectName(QStringLiteral("np-multi-ok"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    const int count = int(choices.size());
    // The first state is set by hand: the boxes get their ticks before their handlers are
    // connected, so no toggle signal reports them.
    ok->setEnabled(canConfirm(int(ticked->size()), count));
    for (int i = 0; i < choices.size(); ++i) {
        QString label = choices[i].label;
        auto *box = new QCheckBox(label.replace(QLatin1Char('&'), QStringLiteral("&&")));
        box->setObjectName(QStringLiteral("np-multi-%1").arg(i));
        box->setChecked(ticked->contains(choices[i].value));
        const QString value = choices[i].value;
        // `ok` is the context object because the handler uses it: once the button is destroyed,
        // the connection goes too.
        QObject::connect(box, &QCheckBox::toggled, ok, [ticked, value, ok, count](bool on) {
            // Removing before adding keeps a value in the list at most once.
            ticked->removeAll(value);
            if (on)
                ticked->append(value);
            ok->setEnabled(canConfirm(int(ticked->size()), count));
        });
        rows->addWidget(box);
    }
    rows->addStretch(1);
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    // The text travels back as a string even when it is empty, which keeps "everything ticked"
    // apart from a cancel, which carries no value.
    QObject::connect(ok, &QPushButton::clicked, content, [content, ticked, count, emptyMeansAll] {
        KOverlayHost::close(content, QVariant(multiResult(*ticked, count, emptyMeansAll)));
    });
    KOverlayOptions overlay;
    overlay.maxWidth = 420;
    overlay.objectName = QStringLiteral("np-multi-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, overlay);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // A dismissed dialog has no answer and counts as a cancel. An empty string passes this test
    // and is returned as a real choice.
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return answer->toString();
}

// Builds a new row at each call, or returns null when the page has neither filters nor a search,
// so that the caller adds no empty strip. The handlers capture copies of the name, value or
// filter, because the page model behind these references can be replaced by a later load.
QWidget *NativePageScreen::filterRow(const area::pages::NativePage &page)
{
    const QList<NativePageFilter> &filters = page.filters;
    const std::optional<area::pages::NativePageSearch> &search = page.search;
    if (filters.isEmpty() && !search)
        return nullptr;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("np-filters"));
    auto *flow = new KFlowLayout(row, KTheme::kSpaceS, KTheme::kSpaceS);
    // The search field is one long-lived widget that `rebuild` takes out of the old row before
    // that row is cleared. Qt hides a widget when its parent changes, hence the explicit `show`.
    if (search && m_search) {
        const QString &placeholder = search->placeholder;
        m_search->setPlaceholderText(placeholder.isEmpty() ? S::t(QStringLiteral("common_search"))
                                                           : placeholder);
        flow->addWidget(m_search);
        m_search->show();
    }
    QPointer<NativePageScreen> self(this);
    for (const NativePageFilter &filter : filters) {
        const QString &name = filter.name;
        const QString &label = filter.label;
        const QString &type = filter.type;
        // The value as it is while the row is built. The dialogs open on this copy, and a finished
        // load builds the row anew with the current one.
        const QString value = npf::current(m_state->query(), filter);
        const QString key = QStringLiteral("np_f_") + name;
        if (type == u"multi_select") {
            const QList<npf::Option> choices = npf::options(filter, true);
            const QStringList chosen = npf::selection(choices, value, filter.emptyMeansAll);
            // With two of five options chosen, a filter labelled "State" reads "State (2/5)". An
            // empty value that means all reads "(5/5)".
            auto *button = new KOutlineButton(
                KIcons::named(QStringLiteral("checklist"), KTheme::kText),
                QStringLiteral("%1 (%2/%3)").arg(label).arg(chosen.size()).arg(choices.size()),
                false);
            button->setObjectName(key);
            connect(button, &KOutlineButton::clicked, this, [self, filter, value, name] {
                if (!self)
                    return;
                // The coroutine lambda captures nothing and gets its data as parameters.
                // Parameters are copied into the coroutine's frame, whereas captures would live in
                // the temporary lambda object and be gone after the first suspension.
                kDetach(
                    [](QPointer<NativePageScreen> screen, NativePageFilter map, QString shown,
                       QString param) -> QCoro::Task<void> {
                        QCoro::Task<std::optional<QString>> asked =
                            npf::askMulti(screen, std::move(map), std::move(shown));
                        const std::optional<QString> result = co_await std::move(asked);
                        // The last argument keeps an empty result in the query. Without it the
                        // entry would be removed and the server's default would come back in place
                        // of "all".
                        if (screen && result)
                            screen->set(param, kjson::Value(kjson::jstr(*result)), true);
                    }(self, filter, value, name),
                    QStringLiteral("choosing filter values"));
            });
            flow->addWidget(button);
        } else if (type == u"select") {
            const QList<npf::Option> choices = npf::options(filter, false);
            const bool authoritative = filter.authoritative;
            auto *combo = new QComboBox;
            // An authoritative filter has its value in the object name, so the name changes with
            // the value: "state" at "open" is "np_f_state_open".
            combo->setObjectName(authoritative ? key + QLatin1Char('_') + value : key);
            combo->setAccessibleName(label);
            combo->setMinimumContentsLength(14);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            const QFontMetrics metrics(combo->font());
            int shown = -1;
            for (int i = 0; i < choices.size(); ++i) {
                // The visible text is cut at 240 pixels; the value travels as item data and the
                // full label as the tooltip, so shortening does not affect what is sent.
                combo->addItem(metrics.elidedText(choices[i].label, Qt::ElideRight, 240),
                               choices[i].value);
                combo->setItemData(i, choices[i].label, Qt::ToolTipRole);
                if (shown < 0 && choices[i].value == value)
                    shown = i;
            }
            // When no option has the current value the index stays -1 and the box shows no choice,
            // instead of suggesting the first option is active.
            combo->setCurrentIndex(shown);
            // `activated` is sent for a user's choice and not for `setCurrentIndex`, so building
            // the row starts no reload.
            connect(combo, &QComboBox::activated, this, [this, combo, name](int index) {
                set(name, kjson::Value(kjson::jstr(combo->itemData(index).toString())));
            });
            flow->addWidget(captioned(label, combo, QStringLiteral("np-f-box-") + name));
        } else if (type == u"date" || type == u"month") {
            const bool month = type == u"month";
            auto *button = new KOutlineButton(
                KIcons::named(QStringLiteral("calendar_today"), KTheme::kText),
                value.isEmpty() ? label : label + QStringLiteral(": ") + value, false);
            button->setObjectName(key);
            connect(button, &KOutlineButton::clicked, this, [self, value, month, name] {
                if (!self)
                    return;
                kDetach(
                    [](QPointer<NativePageScreen> screen, QString shown, bool isMonth,
                       QString param) -> QCoro::Task<void> {
                        QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(
                            screen, npf::pickerOptions(shown, isMonth, QDate::currentDate()));
                        const std::optional<KDatePick> picked = co_await std::move(picking);
                        // Closing the picker without a day leaves the query as it was.
                        if (screen && picked)
                            screen->set(param, kjson::Value(kjson::jstr(
                                                   npf::pickText(picked->date, isMonth))));
                    }(self, value, month, name),
                    QStringLiteral("choosing a filter day"));
            });
            auto *pair = new QWidget;
            pair->setObjectName(QStringLiteral("np-f-box-") + name);
            auto *line = new QHBoxLayout(pair);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(2);
            line->addWidget(button);
            if (filter.clearable && !value.isEmpty()) {
                auto *clear = new QToolButton;
                clear->setObjectName(QStringLiteral("np_clear_") + name);
                clear->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kMuted));
                clear->setAutoRaise(true);
                const QString &tip = filter.clearLabel;
                clear->setToolTip(tip.isEmpty() ? label : tip);
                // The empty value is kept in the query on purpose: if the entry were removed,
                // `npf::current` would return the server's default and the date would reappear.
                connect(clear, &QToolButton::clicked, this,
                        [this, name] { set(name, kjson::Value(kjson::jstr(QString())), true); });
                line->addWidget(clear);
            }
            flow->addWidget(pair);
        } else if (type == u"toggle") {
            auto *chip = kBlockChip(label);
            chip->setObjectName(key);
            chip->setCheckable(true);
            // Exactly "1" counts as on; another value shows the chip as off.
            chip->setChecked(value == u"1");
            // By the time `clicked` is sent the chip has already changed, so `isChecked` gives the
            // new state.
            connect(chip, &KChipButton::clicked, this, [this, chip, name] {
                set(name,
                    kjson::Value(kjson::jstr(chip->isChecked() ? QStringLiteral("1") : QString())));
            });
            flow->addWidget(chip);
        } else {
            auto *field = new QLineEdit;
            field->setObjectName(key);
            field->setAccessibleName(label);
            field->setPlaceholderText(label);
            field->setMinimumWidth(180);
            // The field keeps what it showed first (or what was typed since) across reloads.
            if (!m_freeTexts.contains(name))
                m_freeTexts.insert(name, value);
            // Text typed but not yet sent survives when another filter reloads the page and this
            // row is rebuilt.
            field->setText(m_freeTexts.value(name));
            // `textEdited` reports the user's typing and not `setText`. It only stores the text;
            // the query changes on Enter, so typing causes no requests.
            connect(field, &QLineEdit::textEdited, this,
                    [this, name](const QString &typed) { m_freeTexts.insert(name, typed); });
            connect(field, &QLineEdit::returnPressed, this, [this, field, name] {
                m_freeTexts.insert(name, field->text());
                set(name, kjson::Value(kjson::jstr(field->text())));
            });
            flow->addWidget(captioned(label, field, QStringLiteral("np-f-box-") + name));
        }
    }
    return row;
}
