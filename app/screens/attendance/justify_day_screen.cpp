/*
 * Lets the user split one day's time into blocks of category, minutes and note, and sends them as
 * one justification. The blocks in m_blocks are the single state of the form: load fills them
 * once, the edit methods change them, and redraw builds the widgets anew from them. Cards hold
 * only the index of their block, so a change to the number of blocks or to their minutes has to
 * end in redraw. Typed notes and chosen categories go straight into the blocks without a rebuild.
 * Saving sets m_saving, which disables the save button, and leaves through the navigator when the
 * server accepts the blocks.
 */
#include "screens/attendance/justify_day_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_type.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/endpoints.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QColor kJdAmber = KRole::kWarning;
constexpr QColor kJdBlue = KTone::kChosen;
constexpr QColor kJdRed = KRole::kDanger;
constexpr QColor kJdSlate = KRole::kTextSecondary;
constexpr QColor kJdGreen = KRole::kSuccess;
constexpr QColor kJdSnackRed = KRole::kDangerStrong;
// Minutes that one press adds or takes, and the unit to which suggested block sizes are rounded
// down.
constexpr int kJdStep = 30;
// Minutes at which a block stops growing by presses: 32 steps, or 16 hours. It limits one block,
// not the sum of the day.
constexpr int kJdMax = 960;

QToolButton *jdStepButton(const QString &face, const QString &name, bool enabled)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(face);
    button->setFixedSize(40, 36);
    button->setEnabled(enabled);
    button->setCursor(Qt::PointingHandCursor);
    // The first arg call fills %1 and %2 together, the second fills %3 with the font size.
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: " KCSS_RADIUS_SMALL ";"
                       " font-size: %3px; background: white; }"
                       "QToolButton:disabled { color: %2; }")
            .arg(KTheme::kCardBorder.name(), KTheme::kHint.name())
            .arg(attendance_type::kJustifyDayToolButtonCssPx));
    return button;
}

} // namespace

// The scroll area has to exist before redraw, which puts the form into it. The app bar is built
// here once and is not part of what redraw replaces.
JustifyDayScreen::JustifyDayScreen(kjson::Object day, kjson::Object labels,
                                   QList<kjson::Object> categories, QWidget *parent)
    : KScreen(parent), m_input(JustifyDayInput::fromJson(day, labels, categories))
{
    setObjectName(QStringLiteral("JustifyDayScreen"));
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(attAppBar(this, QStringLiteral("jd"), m_input.label));
    m_scroll = attPageScroll(QStringLiteral("jd-scroll"), this);
    outer->addWidget(m_scroll, 1);
    setFailurePaneArea(m_scroll);
    redraw();
}

int JustifyDayScreen::target() const
{
    return m_input.targetMinutes;
}

// Adds up in 64 bits and clamps at the end, so large minute values cannot overflow int and a
// negative total counts as 0.
int JustifyDayScreen::sum() const
{
    qint64 total = 0;
    for (const Block &b : m_blocks)
        total += b.minutes;
    return int(std::clamp<qint64>(total, 0, std::numeric_limits<int>::max()));
}

// Suggests the whole target rounded down to a step: 100 / 30 * 30 gives 90, and 480 stays 480.
// Without a positive target the block starts at one step, 30.
int JustifyDayScreen::firstBlockMinutes(int target)
{
    return target > 0 ? target / kJdStep * kJdStep : kJdStep;
}

// Suggests what is still open, in whole steps. With target 480 and sum 400, 80 / 30 gives 2 steps,
// so 60 minutes. An open rest of 20 gives 0 steps, which the clamp lifts to 1, so the sum may then
// pass the target. Once the target is reached a new block gets 30 minutes.
int JustifyDayScreen::addedBlockMinutes(int target, int sum)
{
    if (sum >= target)
        return kJdStep;
    // Widened before subtracting so that extreme values cannot overflow. The clamp counts steps,
    // from 1 to 960 / 30 = 32.
    const qint64 halves = (qint64(target) - sum) / kJdStep;
    return int(std::clamp<qint64>(halves, 1, kJdMax / kJdStep)) * kJdStep;
}

// Red above a positive target, slate below the target, green when it is met. With a target of 0
// there is nothing to exceed, so any sum from 0 up is green.
QColor JustifyDayScreen::sumColour(int target, int sum)
{
    if (target > 0 && sum > target)
        return kJdRed;
    if (sum < target)
        return kJdSlate;
    return kJdGreen;
}

// Looks the code up without its "trx_err_" part, so "trx_err_closed" is searched as "closed". With
// no text for it the code comes back unchanged, which save relies on to tell whether a text was
// found.
QString JustifyDayScreen::errorText(const QHash<QString, QString> &errors, const QString &code)
{
    QString key = code;
    const qsizetype at = key.indexOf(QLatin1String("trx_err_"));
    if (at >= 0)
        key.remove(at, 8);
    const QString message = errors.value(key);
    return message.isEmpty() ? code : message;
}

QCoro::Task<void> JustifyDayScreen::load(KLoadTicket ticket)
{
    // The blocks are read once; a later reload must not replace what the user is editing.
    if (m_loaded)
        co_return;
    kjson::Object query;
    query["action"] = "day";
    query["work_date"] = kjson::jstr(m_input.day);
    const QString url = area::attendance::endpoints::kTimeReportPage.url();
    // A failure of this request is not caught here and passes to whoever awaits load. m_loaded
    // then stays false, so a later load can try again.
    const kjson::Object answer = co_await KApi::instance().get(url, query);
    // Checked directly after the wait, before any member is touched, so an outdated answer changes
    // nothing.
    if (!ticket)
        co_return;
    const JustifyDayPage page = JustifyDayPage::fromJson(answer);
    QList<Block> blocks;
    for (const JustifyDayBlock &b : page.blocks)
        blocks.append({b.category, b.minutes, b.note});
    // The form keeps at least one block: a day without any starts with one sized from the target,
    // and removeBlock refuses to take the last.
    if (blocks.isEmpty())
        blocks.append({QString(), firstBlockMinutes(target()), QString()});
    m_blocks = std::move(blocks);
    // Set before redraw because body reads it to decide what to show. It also unlocks save.
    m_loaded = true;
    redraw();
}

void JustifyDayScreen::addBlock()
{
    // The size is worked out from the sum before the new block joins the list.
    m_blocks.append({QString(), addedBlockMinutes(target(), sum()), QString()});
    redraw();
}

void JustifyDayScreen::removeBlock(int index)
{
    if (m_blocks.size() < 2 || index < 0 || index >= m_blocks.size())
        return;
    m_blocks.removeAt(index);
    // Blocks after the removed one move down by one, so the cards need rebuilding to carry the
    // right index.
    redraw();
}

void JustifyDayScreen::step(int index, int delta)
{
    if (index < 0 || index >= m_blocks.size())
        return;
    Block &b = m_blocks[index];
    // Uses the same limits as the enabled state of the buttons in blockCard: at 30 there is no
    // step down, at 960 no step up.
    if ((delta < 0 && b.minutes <= kJdStep) || (delta > 0 && b.minutes >= kJdMax))
        return;
    b.minutes += delta;
    redraw();
}

// No redraw here: the combo box already shows the choice, and a rebuild would replace it while its
// signal is being handled.
void JustifyDayScreen::setCategory(int index, const QString &category)
{
    if (index >= 0 && index < m_blocks.size())
        m_blocks[index].category = category;
}

// Runs on every change of the text, so it must not redraw, or the field would be replaced while
// the user types.
void JustifyDayScreen::setNote(int index, const QString &note)
{
    if (index >= 0 && index < m_blocks.size())
        m_blocks[index].note = note.left(255);
}

QString JustifyDayScreen::label(const char *key) const
{
    return m_input.labels.value(QString::fromLatin1(key));
}

void JustifyDayScreen::showError(const QString &code)
{
    KSnackBar::show(this, errorText(m_input.errors, code), kJdSnackRed);
}

QCoro::Task<void> JustifyDayScreen::save()
{
    // Stops a second upload while one is running, and any upload before the day's blocks have been
    // read.
    if (m_saving || !m_loaded)
        co_return;
    // All blocks need a category. This is checked before m_saving is set, so returning here leaves
    // the form usable.
    for (const Block &b : m_blocks) {
        if (b.category.isEmpty()) {
            KSnackBar::show(this, label("category"), kJdSnackRed);
            co_return;
        }
    }
    // The screen may be destroyed while the request runs. The guard then turns null and is tested
    // after the wait, before any member is used.
    QPointer<JustifyDayScreen> guard(this);
    m_saving = true;
    // Shows the disabled button with its spinner before the request starts.
    redraw();
    kjson::Array blocks;
    for (const Block &b : m_blocks) {
        kjson::Object o;
        o["category"] = kjson::jstr(b.category);
        o["minutes"] = b.minutes;
        // Only the sent copy is trimmed; the block keeps the note as typed.
        o["note"] = kjson::jstr(b.note.trimmed());
        blocks.push_back(std::move(o));
    }
    kjson::Object body;
    body["action"] = "justify";
    body["work_date"] = kjson::jstr(m_input.day);
    body["blocks"] = std::move(blocks);
    try {
        const QString url = area::attendance::endpoints::kTimeReportPage.url();
        const kjson::Object answer = co_await KApi::instance().post(url, body);
        if (!guard)
            co_return;
        const JustifyDaySaved saved = JustifyDaySaved::fromJson(answer);
        if (saved.ok) {
            if (saved.partial) {
                QString message = label("partial");
                message.replace(QStringLiteral("{m}"), attpage::hm(saved.remainingMinutes));
                KSnackBar::show(this, message, kJdAmber);
            } else {
                KSnackBar::show(this, label("saved"), kJdGreen);
            }
            // Returning from here skips the reset at the end of the method, so the flag is cleared
            // first.
            m_saving = false;
            if (KNavigator *navigator = KNavigator::of(this))
                navigator->pop(true);
            co_return;
        }
        // A refusal inside a normal answer keeps the screen open with its blocks, and the reset
        // below enables saving again.
        showError(saved.error);
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        // A code this day's form explains shows its words; any other failure the shared text.
        const QString code = error.code();
        const QString mapped = errorText(m_input.errors, code);
        KSnackBar::show(this, !code.isEmpty() && mapped != code ? mapped : kFailureText(error),
                        kJdSnackRed);
    } catch (...) {
        if (!guard)
            co_return;
        // Other exceptions go to the error hook without a snack bar; the form becomes editable for
        // another try.
        KErrorHook::report(QStringLiteral("justifying a day"), std::current_exception());
    }
    m_saving = false;
    redraw();
}

void JustifyDayScreen::redraw()
{
    // A form: at most 760 pixels wide, centred in a wide window.
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    QWidget *form = body();
    form->setMaximumWidth(760);
    row->addStretch(1);
    // With stretches of 1, 100 and 1 the form takes nearly all of a narrow window, about 500 of
    // 510 pixels. Beyond its maximum width the outer stretches share the rest equally.
    row->addWidget(form, 100);
    row->addStretch(1);
    attSetBody(m_scroll, host);
}

QWidget *JustifyDayScreen::body()
{
    QVBoxLayout *column = nullptr;
    QWidget *content = attPageBody(QStringLiteral("jd-body"), column, !m_loaded);
    // Without a column to fill, the widget from attPageBody is the whole body.
    if (!column)
        return content;
    const QColor colour = KTheme::fromCss(m_input.statusColor, kJdAmber);
    const int total = sum();
    auto *stats = new KStatChips(
        {{label("ponto"), m_input.ponto, std::nullopt, {}, {}, false},
         {label("task"), m_input.task, kJdBlue, {}, {}, false},
         {label("target"), m_input.target, kJdAmber, {}, {}, false},
         {label("justified"), attpage::hm(total), sumColour(target(), total), {}, {}, false}});
    stats->setObjectName(QStringLiteral("jd-stats"));
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("edit_note"), colour);
    hero.eyebrow = m_input.statusLabel;
    hero.title = label("justify");
    hero.accent = colour;
    hero.stripe = true;
    hero.bottom = stats;
    column->addWidget(new KPageHero(hero));

    for (int i = 0; i < m_blocks.size(); ++i)
        column->addWidget(blockCard(i));

    auto *add =
        new KActionButton({label("add"), KIcons::named(QStringLiteral("add"), KTheme::kNavyText),
                           [this] { addBlock(); }, KActionKind::Outline});
    add->setObjectName(QStringLiteral("jd-add"));
    column->addWidget(add, 0, Qt::AlignLeft);

    auto *save = new QPushButton(label("save"));
    save->setObjectName(QStringLiteral("jd-save"));
    save->setFixedHeight(48);
    save->setCursor(Qt::PointingHandCursor);
    save->setEnabled(!m_saving);
    save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                       " border-radius: 10px; font-weight: 600; }"
                                       "QPushButton:disabled { background: %2; }")
                            .arg(KTheme::kPrimary.name(), KTheme::kPrimary.lighter(140).name()));
    if (m_saving) {
        // A layout on the button itself places the spinner inside it.
        auto *row = new QHBoxLayout(save);
        row->setContentsMargins(16, 0, 16, 0);
        row->addWidget(new KLoading(18, Qt::white));
        row->addStretch();
    } else {
        save->setIcon(KIcons::named(QStringLiteral("check"), Qt::white));
    }
    // A slot cannot await, so the task is detached. The local pointer named save hides the method,
    // hence this->save().
    connect(save, &QPushButton::clicked, this,
            [this] { kDetach(this->save(), QStringLiteral("justifying a day")); });
    column->addWidget(save);
    column->addStretch();
    return content;
}

QWidget *JustifyDayScreen::blockCard(int index)
{
    const Block &block = m_blocks.at(index);
    const QString prefix = QStringLiteral("jd-block-%1").arg(index);
    QVBoxLayout *column = nullptr;
    QWidget *content = attColumn(column, 8);

    auto *heading = new QHBoxLayout;
    heading->addWidget(new KFieldLabel(label("category"), true), 1);
    // Offered only from two blocks on, matching the check in removeBlock.
    if (m_blocks.size() >= 2) {
        auto *remove = new QToolButton;
        remove->setObjectName(prefix + QStringLiteral("-delete"));
        remove->setAutoRaise(true);
        remove->setIcon(KIcons::named(QStringLiteral("delete"), kJdRed));
        remove->setAccessibleName(QStringLiteral("delete"));
        connect(remove, &QToolButton::clicked, this, [this, index] { removeBlock(index); });
        heading->addWidget(remove);
    }
    column->addLayout(heading);

    auto *category = new QComboBox;
    category->setObjectName(prefix + QStringLiteral("-category"));
    category->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    category->setMinimumContentsLength(8);
    for (const JustifyDayCategory &c : m_input.categories)
        category->addItem(KIcons::of(c.icon, KTheme::kSlate), c.label, c.key);
    // Adding the first item makes a combo box select it, so a block without a category needs an
    // explicit -1; otherwise the first category would look chosen while the block has none.
    category->setCurrentIndex(block.category.isEmpty() ? -1 : category->findData(block.category));
    // Connected after filling and selecting, so that building the card does not write into the
    // block.
    connect(category, &QComboBox::currentIndexChanged, this, [this, index, category](int i) {
        setCategory(index, i < 0 ? QString() : category->itemData(i).toString());
    });
    column->addWidget(category);

    column->addWidget(new KFieldLabel(label("minutes")));
    auto *stepper = new QHBoxLayout;
    QToolButton *minus = jdStepButton(QStringLiteral("−"), prefix + QStringLiteral("-minus"),
                                      block.minutes > kJdStep);
    QToolButton *plus =
        jdStepButton(QStringLiteral("+"), prefix + QStringLiteral("-plus"), block.minutes < kJdMax);
    connect(minus, &QToolButton::clicked, this, [this, index] { step(index, -kJdStep); });
    connect(plus, &QToolButton::clicked, this, [this, index] { step(index, kJdStep); });
    KKitLabel *minutes =
        attLabel(attpage::hm(block.minutes), attendance_type::kBlockCardMinutesBoldPx, QFont::Bold,
                 KTheme::kInk, 1);
    minutes->setObjectName(prefix + QStringLiteral("-minutes"));
    minutes->setAlignment(Qt::AlignCenter);
    stepper->addWidget(minus);
    stepper->addWidget(minutes, 1);
    stepper->addWidget(plus);
    column->addLayout(stepper);

    column->addWidget(new KFieldLabel(label("note")));
    auto *note = new QLineEdit(block.note);
    note->setObjectName(prefix + QStringLiteral("-note"));
    // The same limit as in setNote, so the field shows just what the block stores.
    note->setMaxLength(255);
    connect(note, &QLineEdit::textChanged, this,
            [this, index](const QString &t) { setNote(index, t); });
    column->addWidget(note);

    KPanelParams params;
    params.child = content;
    auto *panel = new KPanel(params);
    panel->setObjectName(prefix);
    return panel;
}
