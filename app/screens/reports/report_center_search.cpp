// The search panel of the report center: the search row, and behind the filters switch the
// period shortcuts, type, reporter, dates, sort and the apply and clear buttons.
#include "screens/reports/report_center_screen.h"
#include "screens/reports/reports_palette.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Compared with the grid's own width, so 560 gives two columns and 559 gives one.
constexpr int kRcsTwoColumnsFrom = 560;

// The five filter fields: two columns from 560 pixels of the panel's inner width, else one.
class RcsFieldGrid final : public QWidget {
public:
    // Adding the fields to the layout makes this grid their parent, so it deletes them with
    // itself. No width is known yet, so two columns are assumed and the first resize event
    // corrects that on a narrow panel.
    explicit RcsFieldGrid(QList<QWidget *> fields) : m_fields(std::move(fields))
    {
        setObjectName(QStringLiteral("report-center-fields"));
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(10);
        m_grid->setVerticalSpacing(4);
        arrange(2);
    }
    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int wanted = event->size().width() >= kRcsTwoColumnsFrom ? 2 : 1;
        // Cells move only when the number of columns changes. Moving them on each resize would
        // redo the layout for nothing while a window edge is dragged.
        if (wanted != m_columns)
            arrange(wanted);
    }

private:
    void arrange(int columns)
    {
        m_columns = columns;
        // removeWidget takes a field out of its cell but leaves it alive with the same parent, so
        // it can be placed again below. On the first call the grid holds nothing and this does
        // nothing.
        for (QWidget *field : std::as_const(m_fields))
            m_grid->removeWidget(field);
        // Fields fill the grid row by row. The fifth one (i = 4) goes to row 2, column 0 with two
        // columns, and to row 4, column 0 with one.
        for (int i = 0; i < m_fields.size(); ++i)
            m_grid->addWidget(m_fields[i], i / columns, i % columns);
        m_grid->setColumnStretch(0, 1);
        // A QGridLayout keeps the stretch of a column that has become empty. Left at 1, the second
        // column would go on taking half of the width in the narrow layout.
        m_grid->setColumnStretch(1, columns == 2 ? 1 : 0);
    }

    QList<QWidget *> m_fields;
    QGridLayout *m_grid;
    int m_columns = 0;
};

// A choice list whose entries are cut with "…" to the list's width.
class RcsChoice final : public QComboBox {
public:
    // The size hint comes from a minimum of four characters instead of the longest entry, so one
    // long reporter name cannot force the panel wider. The expanding policy then lets the list
    // fill its column.
    RcsChoice()
    {
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The shown entry is cut with "…" to the field; the popup shows the texts whole.
        QStylePainter p(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        p.drawComplexControl(QStyle::CC_ComboBox, option);
        // The style is asked for the text area, because the room taken by the arrow and the frame
        // differs between styles.
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        // Only the option's copy of the text is shortened. The item keeps its whole label, so a
        // wider field shows more of it at the next paint.
        option.currentText =
            fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
        p.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// A date field: the value with "/" or "—", a calendar mark at its end.
class RcsDateButton final : public KTappable {
public:
    // The text is painted by hand, so it is also given as the accessible name for screen readers.
    // It is fixed at construction: a changed date needs a new button.
    explicit RcsDateButton(QString text) : m_text(std::move(text))
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] const QString &shown() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override { return {160, 36}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), KTheme::kSurface, KRole::kBorderStrong, 8);
        p.setPen(KTheme::kInk);
        p.setFont(KKitStyle::font(reports_type::kRcsDateButtonPx));
        // The text stops 34 pixels before the right edge. The 18 pixel icon begins 28 pixels
        // before it, which leaves a gap of 6 between them and a margin of 10 at the end.
        p.drawText(rect().adjusted(12, 0, -34, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        p.drawPixmap(width() - 28, (height() - 18) / 2,
                     KIcons::pixmap(QStringLiteral("calendar_today"), 18, KTheme::kHint,
                                    devicePixelRatioF()));
        paintFeedback(p);
    }

private:
    QString m_text;
};

// Puts a caption above a field. The returned box has no parent until the caller lays it out, and
// it owns both the caption and the field.
QWidget *rcsLabelled(const QString &label, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(new KFieldLabel(label, false));
    column->addWidget(field);
    return box;
}

} // namespace

QString ReportCenterScreen::shownDate(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("—");
    // QString::replace changes the string in place, so it works on a copy. The stored value keeps
    // its dashes, which dateBounds needs to read it back.
    QString shown = value;
    return shown.replace(QLatin1Char('-'), QLatin1Char('/'));
}

ReportCenterScreen::DateBounds ReportCenterScreen::dateBounds(const QString &value,
                                                              const QDateTime &now)
{
    DateBounds bounds;
    bounds.minimum = QDate(2020, 1, 1);
    // 31,536,000 seconds are 365 days of 86,400 seconds. From midday on 2023-03-10 the last day is
    // 2024-03-09, one day short of a calendar year because 2024-02-29 lies between.
    bounds.maximum = now.addSecs(31'536'000).date();
    // An empty text, or one in another form such as "2024/03/05", gives an invalid date, and the
    // picker then opens on today.
    QDate initial = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    if (!initial.isValid())
        initial = now.date();
    // A stored "2018-06-01" opens on 2020-01-01. std::clamp requires that the minimum is not after
    // the maximum, which holds for a `now` from 2019-01-01 on.
    bounds.initial = std::clamp(initial, bounds.minimum, bounds.maximum);
    return bounds;
}

// Builds the whole panel anew from the state of the screen. m_page must hold a page, because the
// total and, with open filters, the periods and options are read from it without a check.
QWidget *ReportCenterScreen::searchCard()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("report-center-search-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *row = new QHBoxLayout;
    row->setSpacing(KTheme::kSpaceS);
    m_search->setPlaceholderText(l(QStringLiteral("search_placeholder")));
    // The search field is a member that is moved into each new body, so the typed text survives a
    // rebuild. setParent hides a widget, hence the show(). From here the body owns the field, so
    // it has to be moved out before the body is deleted if it is to live on.
    m_search->setParent(body);
    m_search->show();
    row->addWidget(m_search, 1);
    auto *go = new KActionButton({l(QStringLiteral("search")),
                                  KIcons::named(QStringLiteral("filter_alt"), Qt::white),
                                  [this] { loadPage(); }, KActionKind::Dark},
                                 true);
    go->setObjectName(QStringLiteral("report-center-search-go"));
    row->addWidget(go);
    column->addLayout(row);

    // Closed filters are not built at all. Their values live in the screen's members, not in the
    // widgets, so closing loses nothing.
    if (m_filtersOpen) {
        const QList<ReportCenterPeriod> &periods = m_page->periods;
        if (!periods.isEmpty()) {
            auto *chips = new QWidget;
            chips->setObjectName(QStringLiteral("report-center-periods"));
            auto *flow = new KFlowLayout(chips, 6, 6);
            for (const ReportCenterPeriod &period : periods) {
                // The dates are copied for the tap handler, which runs long after this loop, when
                // m_page may already hold another page.
                const QString from = period.from;
                const QString to = period.to;
                KStat stat;
                stat.label = period.label;
                // Both ends must match for a chip to be marked. Dates picked by hand that happen
                // to equal a period mark its chip too.
                stat.selected = m_from == from && m_to == to;
                stat.onTap = [this, from, to] { choosePeriod(from, to); };
                auto *chip = kStatChip(stat);
                chip->setObjectName(QStringLiteral("report-center-period"));
                flow->addWidget(chip);
            }
            column->addWidget(chips);
        }
        column->addWidget(filterFields());

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        auto *apply = new KActionButton({l(QStringLiteral("apply")),
                                         KIcons::named(QStringLiteral("filter_alt"), Qt::white),
                                         [this] {
                                             // Nothing is read from the fields here: each pick was
                                             // handed to its setter when it was made. The button
                                             // only closes the filters and loads from page 1.
                                             setFiltersOpen(false);
                                             loadPage();
                                         },
                                         KActionKind::Dark},
                                        true);
        apply->setObjectName(QStringLiteral("report-center-apply"));
        auto *clear = new KActionButton(
            {l(QStringLiteral("clear")), QIcon(), [this] { clearFilters(); }, KActionKind::Outline},
            true);
        clear->setObjectName(QStringLiteral("report-center-clear"));
        buttons->addWidget(apply, 1);
        buttons->addWidget(clear, 1);
        column->addLayout(buttons);
    }

    // The header's end: the number of matching reports, the filters switch, refresh.
    auto *trailing = new QWidget;
    auto *end = new QHBoxLayout(trailing);
    end->setContentsMargins(0, 0, 0, 0);
    end->setSpacing(KTheme::kSpaceS);
    auto *total =
        kMetaChip({QString::number(m_page->total),
                   KIcons::named(QStringLiteral("storage"), reportspal::kLink), reportspal::kLink});
    total->setObjectName(QStringLiteral("report-center-total"));
    end->addWidget(total);
    auto *toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("report-center-filters"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setText(l(QStringLiteral("filters")));
    toggle->setIcon(KIcons::named(
        m_filtersOpen ? QStringLiteral("expand_less") : QStringLiteral("tune"), KTheme::kPrimary));
    // The switch reads m_filtersOpen at the click, not when the button is built.
    connect(toggle, &QToolButton::clicked, this, [this] { setFiltersOpen(!m_filtersOpen); });
    end->addWidget(toggle);
    if (embedded()) {
        // Embedded there is no bar: the silent reload sits here.
        end->addWidget(refreshButton());
    }

    KPanelParams params;
    params.title = l(QStringLiteral("search"));
    params.trailing = trailing;
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("report-center-search-panel"));
    return panel;
}

QWidget *ReportCenterScreen::filterFields()
{
    // The order of this list decides the places in RcsFieldGrid. With two columns, type stands
    // beside reporter and from beside to, while sort is alone in the last row.
    QList<QWidget *> fields;
    fields.append(rcsLabelled(l(QStringLiteral("type")),
                              choiceList(QStringLiteral("type"), m_page->types, m_type,
                                         [this](const QString &value) { setType(value); })));
    fields.append(rcsLabelled(l(QStringLiteral("reporter")),
                              choiceList(QStringLiteral("reporter"), m_page->reporters, m_reporter,
                                         [this](const QString &value) { setReporter(value); })));
    fields.append(
        rcsLabelled(l(QStringLiteral("from")), dateField(QStringLiteral("from"), m_from, false)));
    fields.append(
        rcsLabelled(l(QStringLiteral("to")), dateField(QStringLiteral("to"), m_to, true)));
    fields.append(rcsLabelled(l(QStringLiteral("sort")),
                              choiceList(QStringLiteral("sort"), m_page->sorts, m_sort,
                                         [this](const QString &value) { setSort(value); })));
    return new RcsFieldGrid(fields);
}

// Shows the labels but hands `pick` the value stored with the chosen entry.
QWidget *ReportCenterScreen::choiceList(const QString &name,
                                        const QList<ReportCenterOption> &options,
                                        const QString &current,
                                        std::function<void(const QString &)> pick)
{
    auto *box = new RcsChoice;
    box->setObjectName(QStringLiteral("report-center-") + name);
    int chosen = -1;
    for (int i = 0; i < options.size(); ++i) {
        const QString &value = options[i].value;
        box->addItem(options[i].label, value);
        box->setItemData(i, options[i].label, Qt::ToolTipRole);
        // If two options carry the same value, the first of them is the one shown.
        if (value == current && chosen < 0)
            chosen = i;
    }
    // A current value that the page does not offer shows the first entry. With no options the
    // index stays -1, which is a combo box without a selection.
    if (chosen < 0 && !options.isEmpty())
        chosen = 0;
    // The shown entry does not change the filter: the state keeps its value until a pick.
    box->setCurrentIndex(chosen);
    // activated comes from the user's choice alone, so setCurrentIndex above never calls `pick`.
    // It also comes when the shown entry is chosen again, so a first entry shown for want of a
    // match can still be picked.
    connect(box, &QComboBox::activated, this,
            [box, pick = std::move(pick)](int index) { pick(box->itemData(index).toString()); });
    return box;
}

// The value is used only for the text. The click passes on `to`, and pickDate reads the date from
// the member at that time.
QWidget *ReportCenterScreen::dateField(const QString &name, const QString &value, bool to)
{
    auto *button = new RcsDateButton(shownDate(value));
    button->setObjectName(QStringLiteral("report-center-") + name);
    connect(button, &QAbstractButton::clicked, this,
            [this, to] { kDetach(pickDate(to), QStringLiteral("picking a report date")); });
    return button;
}

QCoro::Task<void> ReportCenterScreen::pickDate(bool to)
{
    // The screen can be destroyed while the picker is open. The guarded pointer is therefore
    // tested after the wait, before any member is touched.
    QPointer<ReportCenterScreen> self(this);
    const DateBounds bounds = dateBounds(to ? m_to : m_from, QDateTime::currentDateTime());
    KDatePickerOptions options;
    options.initial = bounds.initial;
    options.minimum = bounds.minimum;
    options.maximum = bounds.maximum;
    options.objectName = QStringLiteral("report-center-date");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // Closing the picker without a choice gives no value and leaves the date as it was.
    if (!self || !picked)
        co_return;
    // The stored form must stay "yyyy-MM-dd": dateBounds parses exactly this, and shownDate turns
    // its dashes into slashes.
    const QString text = picked->date.toString(QStringLiteral("yyyy-MM-dd"));
    if (to)
        setDateTo(text);
    else
        setDateFrom(text);
}
