/*
 * Shows the manufacturing plan of one order as a form and posts it to the server. load() fetches
 * the steps, users and optional business case, render() builds widgets from them, and ticks and
 * staff choices are written back into m_steps. The quantity and the typed minutes live only in
 * their line edits until runSave() collects them and planForm() checks them and turns them into
 * form pairs. With m_activate nothing is fetched, and the form carries the quantity without steps.
 * m_saving, m_loading and m_error decide what can be pressed, so a change to one of them must be
 * followed by render() or refreshEnabled().
 */
#include "screens/dadi_factory/factory_plan_screen.h"

#include "screens/dadi_factory/model/dadi_factory_args.h"

#include "core/detach.h"
#include "core/json_shape.h"
#include "core/lang.h"
#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "screens/dadi_factory/dadi_factory_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr QColor kPlanInk = KRole::kText;
constexpr QColor kPlanSlate = KRole::kTextMuted;
constexpr QColor kPlanBlue = KRole::kAccentStrong;
// The violet pair sets off what comes from the business case: the case box and the subtitles of
// steps that have case minutes.
constexpr QColor kCaseViolet = DadiTokens::kCase;
constexpr QColor kCaseInk = DadiTokens::kCaseInk;
/// The widest the plan's column gets in wide windows.
constexpr int kColumnWidth = 820;

/// A number as people write it: whole numbers without a decimal part.
QString planNumberText(double value)
{
    // 30.0 gives "30". The bound lies just under 2^53 (about 9.007e15), up to which a double holds
    // whole numbers exactly, and it keeps the cast well inside qint64, where an oversized double
    // would be undefined behaviour.
    if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) < 9.0e15)
        return QString::number(qint64(value));
    // The default format keeps six significant digits: 12.5 stays "12.5", while 1234.567 becomes
    // "1234.57".
    return QString::number(value);
}

// A missing value shows as a dash, which keeps it apart from a real zero, shown as "0".
QString planNumberText(const std::optional<double> &value)
{
    return value ? planNumberText(*value) : QStringLiteral("—");
}

/// A whole number in decimal (an optional sign, digits only), or none.
std::optional<qint64> planWholeNumber(const QString &text)
{
    // Stricter than toLongLong() alone, which also skips surrounding blanks, so callers trim
    // first. "+12" passes and gives 12; an empty text, "1.5", "1e3" and "1 000" do not. Being
    // static, the pattern is built once.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // Digits alone do not make the number fit: 9223372036854775808 is one above the largest
    // qint64, so ok turns false and the result is none rather than a wrong value.
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Shared by the quantity, the minutes and the staff search, so a change here shows in all three.
// The KCSS_ names are joined at compile time and have to stay plain string literals.
QString planFieldStyle()
{
    return QStringLiteral("QLineEdit { background: white; color: " KCSS_TEXT
                          "; border: 1px solid " KCSS_BORDER_STRONG
                          "; border-radius: 8px; min-height: 36px; padding: 0 10px; "
                          "font-size: %1px; }\n"
                          "QLineEdit:focus { border-color: " KCSS_ACCENT "; }\n"
                          "QLineEdit:disabled { color: " KCSS_TEXT_FAINT "; }")
        .arg(dadi_factory_type::kPlanLineEditCssPx);
}

// The key becomes the object name and repeats across steps for the minutes fields, so it cannot
// tell one step's field from another's; m_minuteFields does that.
QLineEdit *planNumberField(const QString &key, const QString &text, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(key);
    // A hint steers on-screen keyboards but does not stop other text from being typed or pasted.
    // The real check is in planForm().
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setStyleSheet(planFieldStyle());
    return field;
}

/// A label above a field.
QWidget *planLabelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    auto *name =
        new KKitLabel(label, dadi_factory_type::kPlanLabelPx, QFont::DemiBold, kPlanSlate, box);
    // The buddy ties the label to its field for accessibility tools and for a shortcut in the
    // label text.
    name->setBuddy(field);
    column->addWidget(name);
    // Adding the field to the layout makes box its parent, whatever it was before. For the
    // quantity field this means that deleting the view would delete it too, which is why render()
    // takes it back first.
    column->addWidget(field);
    return box;
}

// A strong button is filled with the accent colour and a plain one is outlined. In the staff
// picker only OK is strong.
QPushButton *planDialogButton(const QString &text, const QString &key, bool strong, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        strong ? QStringLiteral("QPushButton { background: " KCSS_ACCENT
                                "; color: white; border: none; "
                                "border-radius: 8px; min-height: 36px; padding: 0 16px; "
                                "font-size: %1px; font-weight: bold; }")
                     .arg(dadi_factory_type::kPlanPushButtonCssPx)
               : QStringLiteral(
                     "QPushButton { background: white; color: " KCSS_SLATE_800 "; border: 1px "
                     "solid " KCSS_BORDER_STRONG "; border-radius: 8px; min-height: 36px; "
                     "padding: 0 16px; font-size: %1px; font-weight: bold; }")
                     .arg(dadi_factory_type::kPlanPushButtonCssPx));
    return button;
}

/// A responsible person's chip: the name and a delete button.
QWidget *planStaffChip(const QString &name, bool enabled, std::function<void()> onDelete,
                       QWidget *parent)
{
    auto *chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("factory-plan-chip"));
    chip->setAccessibleName(name);
    chip->setAttribute(Qt::WA_StyledBackground);
    // The selector names the chip by object name, so the border and background do not cascade to
    // the label and button inside it.
    chip->setStyleSheet(
        QStringLiteral("QWidget#factory-plan-chip { background: " KCSS_ACCENT_SOFT "; "
                       "border: 1px solid " KCSS_ACCENT_LINE "; border-radius: 14px; }"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(2);
    auto *label =
        new KKitLabel(name, dadi_factory_type::kPlanNamePx, QFont::DemiBold, kPlanBlue, chip);
    label->setObjectName(QStringLiteral("factory-plan-chip-name"));
    row->addWidget(label);
    auto *remove = new QToolButton(chip);
    remove->setObjectName(QStringLiteral("factory-plan-chip-delete"));
    remove->setIcon(KIcons::named(QStringLiteral("close"), kPlanBlue));
    remove->setIconSize(QSize(14, 14));
    remove->setAutoRaise(true);
    // The button has only an icon, so the person's name is what tells one delete button from the
    // next.
    remove->setAccessibleName(name);
    remove->setEnabled(enabled);
    // With the chip as context the connection ends when the chip is destroyed. The callback is
    // moved into the lambda, which then owns it.
    QObject::connect(remove, &QToolButton::clicked, chip,
                     [onDelete = std::move(onDelete)] { onDelete(); });
    row->addWidget(remove);
    return chip;
}

/// The staff picker of one step: a search over the users and a check box per user shown. The
/// working set starts as the step's staff without repeats; Clear empties it, OK closes with
/// it (a text list, in the order ids were added) and Cancel with nothing. Owned by its
/// overlay; UI thread.
class PlanStaffPicker final : public QWidget {
public:
    // The dialog changes only its own copy of the chosen ids. The step is updated by runPick()
    // after the dialog closes, so leaving with Cancel needs nothing undone.
    PlanStaffPicker(const DadiS &texts, QString title, QString clear, QList<DadiPlanUser> users,
                    const QStringList &chosen, QWidget *parent = nullptr)
        : QWidget(parent), m_users(std::move(users))
    {
        setObjectName(QStringLiteral("factory-staff"));
        // Keeps the first of repeated ids: b, a, b starts as b, a. An id that matches no user gets
        // no box, yet stays in the set until Clear is pressed.
        for (const QString &id : chosen) {
            if (!m_chosen.contains(id))
                m_chosen.append(id);
        }
        // 500 by 360 where the window has room; narrower windows take it narrower.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMinimumHeight(360);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 12);
        column->setSpacing(10);
        auto *heading =
            new KKitLabel(title, dadi_factory_type::kPlanHeadingPx, QFont::Bold, kPlanInk, this);
        heading->setObjectName(QStringLiteral("factory-staff-title"));
        column->addWidget(heading);
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("factory-staff-search"));
        m_search->setPlaceholderText(texts.search());
        m_search->setClearButtonEnabled(true);
        m_search->setStyleSheet(planFieldStyle());
        connect(m_search, &QLineEdit::textChanged, this, [this] { filter(); });
        column->addWidget(m_search);
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("factory-staff-list"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        for (const DadiPlanUser &user : m_users) {
            auto *box = new QCheckBox(kPlainButtonText(user.name), list);
            box->setObjectName(QStringLiteral("factory-staff-user"));
            box->setAccessibleName(user.name);
            box->setProperty("userId", user.id);
            // Ticked before the signal is connected, so the opening state does not run the handler
            // below.
            box->setChecked(m_chosen.contains(user.id));
            // Ticking appends and unticking removes, so the order is that of the clicks: from b,
            // a, ticking c gives b, a, c, and then unticking and ticking b again gives a, c, b.
            // The id is captured by value because the loop variable is gone when the box is
            // clicked.
            connect(box, &QCheckBox::toggled, this, [this, id = user.id](bool on) {
                if (on && !m_chosen.contains(id))
                    m_chosen.append(id);
                else if (!on)
                    m_chosen.removeAll(id);
            });
            rows->addWidget(box);
            m_boxes.append(box);
        }
        // Takes up spare height, so a short list stays at the top instead of spreading out.
        rows->addStretch(1);
        scroll->setWidget(list);
        // QScrollArea::setWidget() switches the widget's background filling on, so this has to
        // come after it for the dialog's own background to show through.
        list->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(KTheme::kSpaceS);
        QPushButton *cancel =
            planDialogButton(texts.cancel(), QStringLiteral("factory-staff-cancel"), false, this);
        connect(cancel, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, std::nullopt); });
        QPushButton *clearButton =
            planDialogButton(clear, QStringLiteral("factory-staff-clear"), false, this);
        connect(clearButton, &QPushButton::clicked, this, [this] {
            m_chosen.clear();
            for (QCheckBox *box : std::as_const(m_boxes)) {
                // The set is already empty, so the toggled handlers have nothing to do and are
                // kept quiet. Boxes hidden by the search are unticked as well.
                const QSignalBlocker quiet(box);
                box->setChecked(false);
            }
        });
        QPushButton *ok =
            planDialogButton(QStringLiteral("OK"), QStringLiteral("factory-staff-ok"), true, this);
        connect(ok, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, QVariant(m_chosen)); });
        buttons->addWidget(cancel);
        buttons->addStretch(1);
        buttons->addWidget(clearButton);
        buttons->addWidget(ok);
        column->addLayout(buttons);
    }

    [[nodiscard]] QSize sizeHint() const override { return {500, 360}; }

private:
    // Only hides and shows boxes. A ticked user who no longer matches the search stays chosen and
    // is still part of the result.
    void filter()
    {
        // Both sides are lowered, so "AN" finds a name containing "an". An empty query is
        // contained in every name and brings the whole list back.
        const QString query = m_search->text().toLower();
        // The accessible name holds the name as it came, while the box's text went through
        // kPlainButtonText() and may differ from it.
        for (QCheckBox *box : std::as_const(m_boxes))
            box->setVisible(box->accessibleName().toLower().contains(query));
    }

    QList<DadiPlanUser> m_users;
    QStringList m_chosen;
    QLineEdit *m_search = nullptr;
    QList<QCheckBox *> m_boxes;
};

} // namespace

// m_orderId and m_heading are read from m_row, and members are initialised in the order the class
// declares them, so m_row must stay declared before both. The first render() runs at the end, once
// the body, the quantity field and the save button it uses exist.
DadiFactoryPlanScreen::DadiFactoryPlanScreen(DadiApi &api, DadiS texts, kjson::Object row,
                                             bool activate, QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts)),
      m_row(area::dadi_factory::FactoryPlanRow::fromJson(row)), m_orderId(m_row.id),
      m_heading(m_row.heading), m_activate(activate)
{
    setObjectName(QStringLiteral("DadiFactoryPlanScreen"));
    const KPageFrame frame = kPageFrame(this, QStringLiteral("factory-plan"));
    frame.bar->setTitle(tr3("製造計画", "Planejamento de fabricação", "Manufacturing plan"));
    // The save bar stays under the scroll.
    auto *outer = qobject_cast<QVBoxLayout *>(layout());
    QScrollArea *scroll = frame.scroll;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("factory-plan-page"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget(page);
    column->setMaximumWidth(kColumnWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_body = new QVBoxLayout(column);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(KTheme::kSpaceM);
    // render() inserts the view at index 0, above this stretch, so short content stays at the top
    // of the page.
    m_body->addStretch(1);
    // Up to its widest, then the room is shared on both sides.
    centre->addStretch(1);
    // The large factor gives the column nearly all the width until it reaches its maximum. With
    // 1220 pixels inside the margins it stops at 820 and each side gets about 200.
    centre->addWidget(column, 1000);
    centre->addStretch(1);
    scroll->setWidget(page);

    // The quantity field lives as long as the screen; each drawing of the list takes it in.
    QString initial = m_row.quantity ? planNumberText(*m_row.quantity) : m_row.quantityText;
    if (initial.isEmpty())
        initial = QStringLiteral("1");
    m_quantity = planNumberField(QStringLiteral("factory-plan-quantity"), initial, this);
    // Kept hidden until render() places it in a view; as a bare child of the screen it would
    // otherwise be drawn over the page.
    m_quantity->hide();

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("factory-plan-bottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setStyleSheet(QStringLiteral(
        "QWidget#factory-plan-bottom { background: white; border-top: 1px solid " KCSS_BORDER
        "; }"));
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(16, 10, 16, 10);
    m_save = new QPushButton(bottom);
    m_save->setObjectName(QStringLiteral("factory-plan-save"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: " KCSS_ACCENT
                                         "; color: white; border: none; border-radius: 10px; "
                                         "min-height: 44px; font-size: %1px; font-weight: bold; }\n"
                                         "QPushButton:disabled { background: " KCSS_BORDER_STRONG
                                         "; color: " KCSS_SURFACE_SUBTLE "; }")
                              .arg(dadi_factory_type::kPlanSaveCssPx));
    connect(m_save, &QPushButton::clicked, this, &DadiFactoryPlanScreen::save);
    m_save->setMaximumWidth(kColumnWidth);
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bottomRow->addStretch(1);
    // The same stretch factors, side margins and maximum width as the column above keep the button
    // in line with the form.
    bottomRow->addWidget(m_save, 1000);
    bottomRow->addStretch(1);
    outer->addWidget(bottom);

    // Activation has no data to wait for, so the first drawing goes straight to the form instead
    // of the spinner.
    if (m_activate)
        m_loading = false;
    render();
}

DadiFactoryPlanScreen::~DadiFactoryPlanScreen() = default;

QString DadiFactoryPlanScreen::tr3(const char *jp, const char *pt, const char *en) const
{
    // The narrow literals hold UTF-8 bytes, so they are decoded as such before one of the three is
    // picked.
    return dadiFactoryText(m_texts, QString::fromUtf8(jp), QString::fromUtf8(pt),
                           QString::fromUtf8(en));
}

// Gives null for a key that has no field and for a field that has since been destroyed.
QLineEdit *DadiFactoryPlanScreen::minutesField(const QString &key) const
{
    return m_minuteFields.value(key).data();
}

// The pointer leads into m_steps and is good only until that list is replaced, as load() does.
// Code that waits must look the step up again afterwards. An unknown key gives null.
DadiPlanStep *DadiFactoryPlanScreen::stepOf(const QString &key)
{
    for (DadiPlanStep &step : m_steps) {
        if (step.key == key)
            return &step;
    }
    return nullptr;
}

// Falls back to the language's word for cases followed by " ST" when there is no case or its
// station is empty, so a step's case minutes always follow a label.
QString DadiFactoryPlanScreen::caseStation() const
{
    const QString named = m_case ? m_case->station : QString();
    if (!named.isEmpty())
        return named;
    return KLang::casesName(m_texts.lang()) + QStringLiteral(" ST");
}

// ---- loading

QCoro::Task<void> DadiFactoryPlanScreen::load(KLoadTicket ticket)
{
    if (m_activate) {
        m_loading = false;
        render();
        co_return;
    }
    // A retry keeps the error view until the reply arrives.
    const DadiPairs query{{QStringLiteral("tab"), QStringLiteral("plan")},
                          {QStringLiteral("id"), m_orderId}};
    // A failed request, a reply without a true "ok" and a reply of the wrong shape all end with
    // page empty, so they share the one error path below.
    std::optional<kjson::Object> reply;
    try {
        QCoro::Task<kjson::Object> getting = m_api.getJson(QString::fromLatin1(kPath), query);
        reply = co_await std::move(getting);
    } catch (...) {
        reply.reset();
    }
    // Checked before anything of the screen is touched after the wait. A ticket that no longer
    // holds ends the load without changing or drawing anything.
    if (!ticket)
        co_return;
    m_loading = false;
    std::optional<area::dadi_factory::FactoryPlanPage> page;
    if (reply && kjson::isTrue(kjson::at(*reply, "ok"))) {
        try {
            page = area::dadi_factory::FactoryPlanPage::fromJson(*reply);
        } catch (const KShapeError &) {
            page.reset();
        }
    }
    if (!page) {
        // The server's words are not shown here: the floor's own sentence is.
        m_error = m_texts.loadError();
        render();
        co_return;
    }
    m_error.reset();
    // Replaces the whole list, which ends the use of earlier pointers from stepOf(). The render()
    // below then builds fields and chips for the new steps.
    m_steps = std::move(page->steps);
    m_users = std::move(page->users);
    m_case = std::move(page->planCase);
    loadCycle().setHasContent(true);
    render();
}

// ---- drawing

void DadiFactoryPlanScreen::render()
{
    // The fields of the former list go with it; the quantity field stays with the screen.
    m_quantity->hide();
    // The former view owns the field through its layout. Taking it back before that view is
    // deleted keeps the field and what was typed in it.
    m_quantity->setParent(this);
    if (m_view) {
        m_view->hide();
        m_view->setParent(nullptr);
        // Deletion waits for the event loop, since the drawing may have been started from a button
        // inside this very view, such as the retry in the error view.
        m_view->deleteLater();
    }
    // These maps point at widgets of the former view and are filled again while the steps are
    // built. Clearing them later would drop the new entries.
    m_minuteFields.clear();
    m_checks.clear();
    m_details.clear();
    m_chips.clear();
    m_lockWhileSaving.clear();

    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("factory-plan-view"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    if (m_loading) {
        auto *spinner = new KLoading(view);
        spinner->setObjectName(QStringLiteral("factory-plan-loading"));
        column->addWidget(spinner);
    } else if (m_error) {
        column->addWidget(dadiLoadErrorView(
            m_texts, *m_error,
            [self = QPointer<DadiFactoryPlanScreen>(this)] {
                if (self)
                    self->reload();
            },
            view));
    } else {
        auto *heading = new KKitLabel(m_heading, dadi_factory_type::kPlanHeadingPx, QFont::Bold,
                                      kPlanInk, view);
        heading->setObjectName(QStringLiteral("factory-plan-heading"));
        heading->setWordWrap(true);
        column->addWidget(heading);
        // The field was hidden explicitly above, and Qt keeps such a child hidden even when its
        // parent is shown. While loading or after an error this is skipped and the field stays out
        // of sight.
        m_quantity->show();
        column->addWidget(planLabelled(tr3("製作数量", "Quantidade de peças", "Piece quantity"),
                                       m_quantity, view));
        if (m_case)
            column->addWidget(buildCaseBox(view));
        // Groups in the order each first occurs, each with its steps in list order.
        QStringList groups;
        for (const DadiPlanStep &step : std::as_const(m_steps)) {
            if (!groups.contains(step.group))
                groups.append(step.group);
        }
        // With steps 1, 2, 3 in groups A, B, A the cards come as A: 1, 3 and then B: 2. m_steps
        // keeps its own order, which is the one planForm() numbers by.
        for (const QString &group : std::as_const(groups)) {
            auto *name =
                new KKitLabel(group, dadi_factory_type::kPlanGroupPx, QFont::Bold, kPlanBlue, view);
            name->setObjectName(QStringLiteral("factory-plan-group"));
            name->setContentsMargins(0, 6, 0, 0);
            column->addWidget(name);
            for (const DadiPlanStep &step : std::as_const(m_steps)) {
                if (step.group == group)
                    column->addWidget(buildStep(step, view));
            }
        }
    }
    m_view = view;
    m_body->insertWidget(0, view);
    view->show();
    // Comes last because it works through the checks, fields and chips that were registered while
    // building, and it also brings the save button in line with the new state.
    refreshEnabled();
}

// m_case must hold a value here; render() checks this before the call.
QWidget *DadiFactoryPlanScreen::buildCaseBox(QWidget *parent)
{
    const area::dadi_factory::FactoryPlanCase &planCase = *m_case;
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("factory-plan-case"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#factory-plan-case { background: " KCSS_VIOLET_50 "; "
                                      "border: 1px solid " KCSS_VIOLET_200
                                      "; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("account_tree"), kCaseViolet), 18,
                                  kCaseViolet, box));
    auto *title =
        new KKitLabel(planCase.title, dadi_factory_type::kPlanTitlePx, QFont::Bold, kCaseInk, box);
    title->setObjectName(QStringLiteral("factory-plan-case-title"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    auto *total =
        new KKitLabel((planCase.station + QLatin1Char(' ') + planCase.totalLabel).trimmed(),
                      dadi_factory_type::kPlanTotalPx, QFont::Bold, kCaseViolet, box);
    total->setObjectName(QStringLiteral("factory-plan-case-total"));
    head->addWidget(total);
    column->addLayout(head);
    auto *source = new KKitLabel(planCase.sourceLabel, dadi_factory_type::kPlanSourcePx,
                                 QFont::Normal, kCaseInk, box);
    source->setObjectName(QStringLiteral("factory-plan-case-source"));
    source->setWordWrap(true);
    column->addWidget(source);
    const QStringList &extras = planCase.extras;
    if (!extras.isEmpty()) {
        auto *line = new KKitLabel(planCase.noStep + QStringLiteral(": ") +
                                       extras.join(QStringLiteral(" · ")),
                                   dadi_factory_type::kPlanCasePx, QFont::Normal, kPlanSlate, box);
        line->setObjectName(QStringLiteral("factory-plan-case-extra"));
        line->setWordWrap(true);
        column->addWidget(line);
    }
    // applyCase() ticks only steps with case minutes, so without such a step the button would have
    // nothing to do and is left out along with its hint.
    const bool anyTimed =
        std::any_of(m_steps.cbegin(), m_steps.cend(),
                    [](const DadiPlanStep &step) { return step.caseMinutes > 0; });
    if (anyTimed) {
        auto *apply = new QPushButton(kPlainButtonText(planCase.apply), box);
        apply->setObjectName(QStringLiteral("factory-plan-case-apply"));
        apply->setIcon(KIcons::named(QStringLiteral("done_all"), Qt::white));
        apply->setCursor(Qt::PointingHandCursor);
        apply->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: " KCSS_VIOLET_700
                "; color: white; border: none; border-radius: 8px; "
                "min-height: 34px; padding: 0 14px; font-size: %1px; font-weight: bold; }\n"
                "QPushButton:disabled { background: " KCSS_VIOLET_300 "; }")
                .arg(dadi_factory_type::kPlanApplyCssPx));
        connect(apply, &QPushButton::clicked, this, &DadiFactoryPlanScreen::applyCase);
        column->addWidget(apply, 0, Qt::AlignLeft);
        m_lockWhileSaving.append(apply);
        auto *hint = new KKitLabel(planCase.applyHint, dadi_factory_type::kPlanHintPx,
                                   QFont::Normal, kCaseInk, box);
        hint->setObjectName(QStringLiteral("factory-plan-case-hint"));
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    return box;
}

QWidget *DadiFactoryPlanScreen::buildStep(const DadiPlanStep &step, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("factory-plan-step"));
    card->setAccessibleName(step.key);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#factory-plan-step { background: white; "
                                       "border: 1px solid " KCSS_FLOOR_BORDER
                                       "; border-radius: 10px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(KTheme::kSpaceXs);

    auto *check = new QCheckBox(kPlainButtonText(step.label), card);
    check->setAccessibleName(step.label);
    check->setObjectName(QStringLiteral("factory-plan-check"));
    // Set before the signal is connected, so building the card does not call setSelected().
    check->setChecked(step.selected);
    check->setStyleSheet(QStringLiteral("QCheckBox { font-size: %1px; font-weight: bold; "
                                        "color: " KCSS_TEXT "; }")
                             .arg(dadi_factory_type::kPlanCheckCssPx));
    // The handler keeps a copy of the key, not a reference to the step, because it can run long
    // after this call and m_steps may have been replaced.
    const QString key = step.key;
    connect(check, &QCheckBox::toggled, this, [this, key](bool on) { setSelected(key, on); });
    column->addWidget(check);
    m_checks.insert(key, check);
    m_lockWhileSaving.append(check);

    // Planned minutes, or the suggestion while none are planned; then the business case's.
    const bool planned = step.minutes && *step.minutes != 0;
    QString subtitle =
        planNumberText(planned ? step.minutes : step.suggested) + QStringLiteral(" min");
    const bool timed = step.caseMinutes > 0;
    if (timed)
        subtitle += QStringLiteral(" · ") + caseStation() + QLatin1Char(' ') +
                    planNumberText(step.caseMinutes) + QStringLiteral(" min");
    auto *sub = new KKitLabel(subtitle, dadi_factory_type::kPlanSubPx, QFont::Normal,
                              timed ? kCaseViolet : kPlanSlate, card);
    sub->setObjectName(QStringLiteral("factory-plan-subtitle"));
    sub->setWordWrap(true);
    sub->setContentsMargins(26, 0, 0, 0);
    column->addWidget(sub);

    auto *details = new QWidget(card);
    details->setObjectName(QStringLiteral("factory-plan-details"));
    auto *lines = new QVBoxLayout(details);
    lines->setContentsMargins(26, 6, 0, 2);
    lines->setSpacing(6);
    QLineEdit *minutes = planNumberField(
        QStringLiteral("factory-plan-minutes"),
        planned && *step.minutes > 0 ? planNumberText(*step.minutes) : QString(), details);
    // The suggestion is only a placeholder and not the field's text. A field left blank is sent as
    // an empty value, not as the suggested number.
    minutes->setPlaceholderText(step.suggested ? planNumberText(*step.suggested) : QString());
    lines->addWidget(
        planLabelled(tr3("予定時間（分）", "Tempo previsto (minutos)", "Planned time (minutes)"),
                     minutes, details));
    // Registered for unticked steps too. Their details are merely hidden, so minutes typed before
    // unticking are back when the step is ticked again, and planForm() skips them meanwhile.
    m_minuteFields.insert(key, minutes);
    m_lockWhileSaving.append(minutes);
    auto *facts = new KKitLabel(
        tr3("標準", "Padrão", "Default") + QStringLiteral(": ") + planNumberText(step.standard) +
            QStringLiteral(" min · ") + tr3("履歴", "Histórico", "History") + QStringLiteral(": ") +
            planNumberText(step.history) + QStringLiteral(" min · ") +
            tr3("推奨", "Sugerido", "Suggested") + QStringLiteral(": ") +
            planNumberText(step.suggested) + QStringLiteral(" min"),
        dadi_factory_type::kPlanFactsPx, QFont::Normal, kPlanSlate, details);
    facts->setObjectName(QStringLiteral("factory-plan-times"));
    facts->setWordWrap(true);
    lines->addWidget(facts);
    auto *chips = new QWidget(details);
    chips->setObjectName(QStringLiteral("factory-plan-chips"));
    auto *flow = new KFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(chips);
    m_chips.insert(key, chips);
    column->addWidget(details);
    m_details.insert(key, details);
    details->setVisible(step.selected);
    // Must follow the entry in m_chips, because fillChips() finds the holder through that map and
    // returns without drawing if it is missing.
    fillChips(key);
    return card;
}

void DadiFactoryPlanScreen::fillChips(const QString &key)
{
    QWidget *chips = m_chips.value(key);
    const DadiPlanStep *step = stepOf(key);
    if (!chips || !step)
        return;
    QLayout *flow = chips->layout();
    // Everything is cleared and built again, including the staff button at the end, so a second
    // call does not double the chips.
    kClearLayout(flow);
    // Walks the users and not the responsibles, so chips appear in the order of the user list.
    // With users a, b, c and responsibles c, a they come as a, c. An id without a user draws no
    // chip but stays in the step and is sent.
    for (const DadiPlanUser &user : std::as_const(m_users)) {
        if (!step->responsibles.contains(user.id))
            continue;
        // The chip stores a plain callback that Qt does not tie to the screen's lifetime, so the
        // pointer is guarded and the key and id are copied.
        const QPointer<DadiFactoryPlanScreen> self(this);
        QWidget *chip = planStaffChip(
            user.name, !m_saving,
            [self, key, id = user.id] {
                if (self)
                    self->removeResponsible(key, id);
            },
            chips);
        flow->addWidget(chip);
        // When called after an edit, the holder is already on screen, and a child made under a
        // visible parent starts hidden.
        chip->show();
    }
    auto *pick = new QPushButton(tr3("担当者", "Responsáveis", "Responsible staff"), chips);
    pick->setObjectName(QStringLiteral("factory-plan-staff"));
    pick->setIcon(KIcons::named(QStringLiteral("person_add"), kPlanBlue));
    pick->setCursor(Qt::PointingHandCursor);
    pick->setEnabled(!m_saving);
    pick->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: " KCSS_ACCENT_STRONG
                       "; border: 1px solid " KCSS_BORDER_STRONG "; "
                       "border-radius: 14px; min-height: 28px; padding: 0 10px; font-size: %1px; "
                       "font-weight: bold; }\n"
                       "QPushButton:disabled { color: " KCSS_TEXT_FAINT "; }")
            .arg(dadi_factory_type::kPlanPickCssPx));
    connect(pick, &QPushButton::clicked, this, [this, key] { pickStaff(key); });
    flow->addWidget(pick);
    pick->show();
}

// Brings one card in line with its step without building it anew, which keeps the minutes typed in
// it and in the other cards.
void DadiFactoryPlanScreen::refreshStep(const QString &key)
{
    const DadiPlanStep *step = stepOf(key);
    if (!step)
        return;
    if (QCheckBox *check = m_checks.value(key)) {
        // Without the blocker setChecked() would emit toggled and lead back through setSelected()
        // to this method.
        const QSignalBlocker quiet(check);
        check->setChecked(step->selected);
    }
    if (QWidget *details = m_details.value(key))
        details->setVisible(step->selected);
    fillChips(key);
}

void DadiFactoryPlanScreen::refreshEnabled()
{
    m_save->setText(m_saving ? tr3("保存中…", "Salvando…", "Saving…")
                             : tr3("保存", "Salvar", "Save"));
    // Nothing can be saved while the plan is loading or failed to load, as there would be no steps
    // to send. save() repeats the test for calls that do not come from the button.
    m_save->setEnabled(!m_loading && !m_saving && !m_error);
    m_quantity->setEnabled(!m_saving);
    for (const QPointer<QWidget> &widget : std::as_const(m_lockWhileSaving)) {
        if (widget)
            widget->setEnabled(!m_saving);
    }
    // The chips and staff buttons are replaced at each fillChips(), so they are looked up under
    // their holders here instead of being kept in m_lockWhileSaving.
    for (const QPointer<QWidget> &chips : std::as_const(m_chips)) {
        if (!chips)
            continue;
        for (QAbstractButton *button : chips->findChildren<QAbstractButton *>())
            button->setEnabled(!m_saving);
    }
}

// ---- editing

void DadiFactoryPlanScreen::setSelected(const QString &key, bool selected)
{
    DadiPlanStep *step = stepOf(key);
    // The controls are disabled during a save, and this test also holds for calls from elsewhere,
    // so m_steps does not move away from the form that was sent.
    if (!step || m_saving)
        return;
    step->selected = selected;
    refreshStep(key);
}

// Only ticks steps: those already chosen are skipped, none is unticked, and the case minutes are
// not copied into the minutes fields.
void DadiFactoryPlanScreen::applyCase()
{
    if (m_saving)
        return;
    for (DadiPlanStep &step : m_steps) {
        if (step.caseMinutes > 0 && !step.selected) {
            step.selected = true;
            // The tick is set from code with its signal blocked, so the details have to be opened
            // by this call rather than by the check box handler.
            refreshStep(step.key);
        }
    }
    dadiToast(this, m_case ? m_case->applied : QString());
}

void DadiFactoryPlanScreen::removeResponsible(const QString &key, const QString &id)
{
    DadiPlanStep *step = stepOf(key);
    if (!step || m_saving)
        return;
    // Removes every occurrence, so an id that the reply listed twice does not leave its chip
    // behind.
    step->responsibles.removeAll(id);
    fillChips(key);
}

void DadiFactoryPlanScreen::pickStaff(const QString &key)
{
    if (m_saving)
        return;
    kDetach(runPick(key), QStringLiteral("choosing a step's staff"));
}

// The key is taken by value because the coroutine outlives the click that started it; a reference
// could be left dangling while the dialog is open.
QCoro::Task<void> DadiFactoryPlanScreen::runPick(QString key)
{
    QPointer<DadiFactoryPlanScreen> self(this);
    const DadiPlanStep *step = stepOf(key);
    // Without an overlay host there is nowhere to show the dialog, so the call ends before a
    // picker without an owner is made.
    KOverlayHost *host = KOverlayHost::of(this);
    if (!step || !host)
        co_return;
    auto *picker =
        new PlanStaffPicker(m_texts, tr3("担当者", "Responsáveis", "Responsible staff"),
                            tr3("クリア", "Limpar", "Clear"), m_users, step->responsibles);
    KOverlayOptions options;
    options.maxWidth = 500;
    options.objectName = QStringLiteral("factory-staff-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(picker, options);
    const std::optional<QVariant> chosen = co_await std::move(showing);
    // The screen may be gone once the dialog closes, so self is tested before any member is used.
    // Cancel also ends here, while an emptied list confirmed with OK goes on and clears the staff.
    if (!self || !chosen)
        co_return;
    // Looked up again instead of reusing step, because the list may have been replaced during the
    // wait.
    DadiPlanStep *target = self->stepOf(key);
    if (!target)
        co_return;
    target->responsibles = chosen->toStringList();
    self->fillChips(key);
}

// ---- saving

std::optional<DadiPairs> DadiFactoryPlanScreen::planForm(const QString &ticketId, bool activate,
                                                         const QString &quantity,
                                                         const QList<DadiPlanStep> &steps,
                                                         const QHash<QString, QString> &minutes)
{
    // " 12 " is sent as "12" and "+12" too, because the parsed number is written out again. "0",
    // "-3" and "1.5" are refused.
    const std::optional<qint64> pieces = planWholeNumber(quantity.trimmed());
    if (!pieces || *pieces <= 0)
        return std::nullopt;
    DadiPairs form{{QStringLiteral("action"), activate
                                                  ? QStringLiteral("activate_project_manufacturing")
                                                  : QStringLiteral("save_planning")},
                   {QStringLiteral("ticket_id"), ticketId},
                   {QStringLiteral("piece_quantity"), QString::number(*pieces)}};
    // Activation ends here: the steps and minutes passed in are neither checked nor sent.
    if (activate)
        return form;
    QList<const DadiPlanStep *> chosen;
    for (const DadiPlanStep &step : steps) {
        if (!step.selected)
            continue;
        // A missing entry and a blank one are both fine and mean that no minutes were planned.
        // Otherwise a whole number from 0 to kMaxMinutes is needed. Unticked steps were skipped
        // above, so bad text in a hidden field does not block saving.
        const QString typed = minutes.value(step.key).trimmed();
        if (!typed.isEmpty()) {
            const std::optional<qint64> n = planWholeNumber(typed);
            if (!n || *n < 0 || *n > kMaxMinutes)
                return std::nullopt;
        }
        // Keeps pointers into the caller's list, which is not changed before this call returns.
        chosen.append(&step);
    }
    // The index counts ticked steps only. With A and C ticked out of A, B, C the pairs are
    // production_steps[0]=A and production_steps[1]=C, with no gap for B.
    for (qsizetype i = 0; i < chosen.size(); ++i)
        form.append({QStringLiteral("production_steps[%1]").arg(i), chosen.at(i)->key});
    // As typed: the server reads the planned minutes itself.
    for (const DadiPlanStep *step : std::as_const(chosen))
        form.append(
            {QStringLiteral("step_expected_minutes[%1]").arg(step->key), minutes.value(step->key)});
    // Staff are numbered from 0 within their step, in the order of its list: C with staff 7 and 9
    // gives step_responsibles[C][0]=7 and step_responsibles[C][1]=9. A step without staff adds no
    // pair.
    for (const DadiPlanStep *step : std::as_const(chosen)) {
        for (qsizetype j = 0; j < step->responsibles.size(); ++j)
            form.append({QStringLiteral("step_responsibles[%1][%2]").arg(step->key).arg(j),
                         step->responsibles.at(j)});
    }
    return form;
}

void DadiFactoryPlanScreen::save()
{
    if (m_saving || m_loading || m_error)
        return;
    kDetach(runSave(), QStringLiteral("saving a manufacturing plan"));
}

QCoro::Task<void> DadiFactoryPlanScreen::runSave()
{
    if (m_saving)
        co_return;
    QPointer<DadiFactoryPlanScreen> self(this);
    // The minutes are read from the fields at this moment, since m_steps still holds the values
    // that were loaded.
    QHash<QString, QString> minutes;
    for (auto it = m_minuteFields.cbegin(); it != m_minuteFields.cend(); ++it) {
        if (it.value())
            minutes.insert(it.key(), it.value()->text());
    }
    const std::optional<DadiPairs> form =
        planForm(m_orderId, m_activate, m_quantity->text(), m_steps, minutes);
    if (!form) {
        dadiToast(this,
                  tr3("数量と予定時間を確認してください",
                      "Confira a quantidade e os minutos previstos",
                      "Check quantity and planned minutes"),
                  false);
        co_return;
    }
    // Set before the wait, so a second click cannot post the form again, and only after the check,
    // so a refused input leaves the form open for editing.
    m_saving = true;
    refreshEnabled();
    std::optional<QString> refusal;
    try {
        QCoro::Task<DadiFormReply> posting = m_api.postForm(QString::fromLatin1(kPath), *form);
        const DadiFormReply reply = co_await std::move(posting);
        // The screen may have been closed during the request. Its members are used only after this
        // test, and the same holds in the handler below, as a failing request can end just as
        // late.
        if (!self)
            co_return;
        // A reply that arrived is not yet a success; its body must carry a true "ok". refusal
        // stays empty only in that case.
        if (!kjson::isTrue(kjson::at(reply.body, "ok")))
            refusal = dadiMsgOf(reply.body, m_texts);
    } catch (...) {
        if (!self)
            co_return;
        refusal = m_texts.loadError();
    }
    if (refusal) {
        // Unlocks the form with all its input in place, so the user can correct it and save again.
        m_saving = false;
        refreshEnabled();
        dadiToast(this, *refusal, false);
        co_return;
    }
    // Reached only when the server accepted the plan. m_saving stays set, so the form cannot be
    // sent once more while the screen is closing.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(true);
}

void registerFactoryPlanScreen(KAreaRegistry &registry)
{
    // The floor's screens read the language themselves; the rest comes from the arguments.
    addDadiScreen(registry, QString::fromLatin1(DadiFactoryPlanArgs::kScreen),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &values) -> QWidget * {
                      DadiFactoryPlanArgs args = DadiFactoryPlanArgs::fromValues(values);
                      // The row is moved out of args, a local made for this call. The screen gets
                      // no parent here, so whoever receives it has to take it over.
                      return new DadiFactoryPlanScreen(api, texts, std::move(args.row),
                                                       args.activate);
                  });
}
