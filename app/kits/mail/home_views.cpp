// The mail home's parts: the bars, the tabs and filter rows, the list's states, the side
// column, the reading pane and the floating compose button.

#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/folder_drawer.h"
#include "kits/mail/home_screen.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_args.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/plan_screens.h"
#include "kits/mail/reader_screen.h"
#include "kits/mail/strings.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmail {

namespace home_views_detail {

QToolButton *iconButton(const QString &iconName, const QString &tip, const QColor &color,
                        const QString &key, QWidget *parent)
{
    // The kit's helper takes colour before tip, while this wrapper takes tip before colour, so the
    // arguments cannot be copied across in the same order when a call moves from one to the other.
    return kitIconButton(iconName, color, tip, key, parent);
}

QLabel *label(const QString &text, int pixels, QFont::Weight weight, const QColor &color,
              QWidget *parent)
{
    return velmail::kitLabel(text, pixels, color, parent, weight);
}

/// A flat ground in one colour, optionally with a one-pixel line at its bottom or right.
class Ground final : public QWidget {
public:
    enum class Line { None, Bottom, Right };
    Ground(QColor color, Line line, QWidget *parent)
        : QWidget(parent), m_color(std::move(color)), m_line(line)
    {
    }

protected:
    // The ground fills the whole rectangle, then the line covers its last pixel row or column: at
    // 300 by 49 px, a bottom line is the row at y = 48. Children are drawn over it, so a layout
    // that reaches that edge must leave a 1-px margin there, as stripBar does at the bottom and
    // rebuildSide at the right.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
        const QColor line = currentTokens().line;
        if (m_line == Line::Bottom)
            painter.fillRect(QRect(0, height() - 1, width(), 1), line);
        else if (m_line == Line::Right)
            painter.fillRect(QRect(width() - 1, 0, 1, height()), line);
    }

private:
    // Fixed when the widget is made, whereas the line's colour is read from the current tokens at
    // each paint.
    QColor m_color;
    Line m_line;
};

/// Runs `tap` when the left button is let go inside `widget`; through a copy, since the tap
/// may delete the widget and with it `tap`.
void tapOnRelease(const QWidget *widget, const QMouseEvent *event, const std::function<void()> &tap)
{
    // The event's position is in the widget's own coordinates, so it is compared with rect() and
    // not with geometry(). A press that is dragged out and let go elsewhere does nothing, and an
    // empty `tap` is ignored.
    if (event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint()) &&
        tap) {
        const std::function<void()> copy = tap;
        copy();
    }
}

/// One inbox tab: its text, the count, the accent underline when selected.
class TabButton final : public QWidget {
public:
    TabButton(const QString &text, qint64 count, bool selected, std::function<void()> onTap,
              QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        const Tokens tokens = currentTokens();
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
        // Nothing changes the selection, the count or the label colours after construction. A
        // change of tab or count shows only once tabsBar has made new buttons.
        m_selected = selected;
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(8);
        row->addWidget(label(text, 13, selected ? QFont::DemiBold : QFont::Medium,
                             selected ? tokens.accent : tokens.muted, this));
        // A count of zero gets no badge, which also covers a tab without an entry in the counts,
        // since tabsBar passes 0 for it.
        if (count > 0)
            row->addWidget(new KCount(count, selected, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_selected)
            return;
        // The underline takes the lowest 3 px over the full width; in the 48-px button that is y =
        // 45 to 47.
        QPainter(this).fillRect(QRect(0, height() - 3, width(), 3), currentTokens().accent);
    }
    void mouseReleaseEvent(QMouseEvent *event) override { tapOnRelease(this, event, m_onTap); }

private:
    std::function<void()> m_onTap;
    bool m_selected = false;
};

/// The narrow layout's floating "Compose": a pill in the accent with the pen and the word.
class ComposeFab final : public QWidget {
public:
    ComposeFab(std::function<void()> onPressed, QWidget *parent)
        : QWidget(parent), m_onPressed(std::move(onPressed))
    {
        setObjectName(QStringLiteral("velmail-compose-fab"));
        setCursor(Qt::PointingHandCursor);
        m_text = L::app().t(QStringLiteral("compose"));
        setAccessibleName(m_text);
        QFont font = this->font();
        font.setPixelSize(mail_type::kComposeFabPx);
        font.setWeight(QFont::DemiBold);
        setFont(font);
        // The width is the text's plus 70: 20 px of padding, the 20-px icon, a gap of 10 and 20 px
        // of padding again. A word 60 px wide gives a pill of 130 by 56. The size is set here by
        // hand because no layout manages the button; placeFab only moves it. The same numbers are
        // repeated in paintEvent and must change together with these.
        resize(QFontMetrics(font).horizontalAdvance(m_text) + 20 + 10 + 2 * 20, 56);
    }
    [[nodiscard]] QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Tokens tokens = currentTokens();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Only the rounded shape is filled, so whatever lies beneath the button stays visible at
        // its four corners.
        path.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(path, tokens.accentWeak);
        // The icon starts after the left padding and is centred in height: in 56 px its top is at
        // 56 / 2 - 10 = 18.
        icon(QStringLiteral("edit"), tokens.accentInk)
            .paint(&painter, QRect(20, height() / 2 - 10, 20, 20));
        painter.setPen(tokens.accentInk);
        // Text starts at x = 50, after padding, icon and gap. The rectangle runs to the right
        // edge, so the last 20 px stay free as padding when the width comes from the constructor's
        // sum.
        painter.drawText(QRect(20 + 20 + 10, 0, width() - 50, height()), Qt::AlignVCenter, m_text);
    }
    void mouseReleaseEvent(QMouseEvent *event) override { tapOnRelease(this, event, m_onPressed); }

private:
    std::function<void()> m_onPressed;
    QString m_text;
};

/// A horizontally scrolling row without a visible scroll bar.
QScrollArea *strip(QWidget *content, int height, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a resizable widget the content is stretched to the viewport when there is room, which
    // lets the trailing stretch in the rows work, and it scrolls sideways once its minimum width
    // is larger than the viewport.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(height);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

/// A bar's content and the row that holds its items, with `margins` and `spacing`.
std::pair<QWidget *, QHBoxLayout *> stripRow(const QMargins &margins, int spacing)
{
    // Made without a parent; the scroll area that strip puts it into becomes its owner. A caller
    // that does not pass it on to stripBar has to delete it.
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return {content, row};
}

/// A bar named `name` on the ground colour with a line under it, that scrolls `content`
/// sideways at `height`.
QWidget *stripBar(QWidget *content, int height, const QString &name)
{
    auto *holder = new Ground(currentTokens().bg, Ground::Line::Bottom, nullptr);
    holder->setObjectName(name);
    auto *column = new QVBoxLayout(holder);
    // The free pixel at the bottom keeps the scroll area off the line that Ground paints, so a bar
    // of height 48 takes 49 px in all.
    column->setContentsMargins(0, 0, 0, 1);
    column->addWidget(strip(content, height, holder));
    return holder;
}

/// Takes a part that was replaced off the screen at once (out of its parent, so that nothing
/// finds it any more) and deletes it from the event loop (it may be running a handler now).
void retire(QWidget *old)
{
    // Null is accepted, so callers can pass a slot that is empty without testing it first.
    if (!old)
        return;
    // A widget without a parent counts as a window of its own, so it has to stay hidden from here
    // until the event loop deletes it.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
}

/// Puts `fresh` in the place of `slot` in `layout` (at `index` when there was none).
void replace(QPointer<QWidget> &slot, QWidget *fresh, QBoxLayout *layout, int index)
{
    if (slot) {
        // The position must be read before retire, because leaving its parent also takes the
        // widget out of the layout and indexOf would then give -1. The passed `index` counts only
        // if the slot is empty or its widget is not in this layout.
        const int at = layout->indexOf(slot.data());
        retire(slot);
        if (at >= 0)
            index = at;
    }
    // A null `fresh` empties the slot and inserts nothing. Otherwise the layout's parent widget
    // becomes the owner of `fresh`, and the slot merely watches it.
    slot = fresh;
    if (fresh)
        layout->insertWidget(index, fresh);
}

} // namespace home_views_detail

using home_views_detail::Ground;
using home_views_detail::iconButton;
using home_views_detail::label;

// When folderLabel hands back the path itself there is no string key for the folder, so the path
// is shown as it is and not looked up as a translation.
QString HomeScreen::pageTitle() const
{
    if (!m_folderName.isEmpty())
        return m_folderName;
    const QString label = folderLabel(m_folder);
    return label == m_folder ? m_folder : L::app().t(label);
}

// Brings each part in line with the current state without loading anything; the rows and the
// model's threads are taken as they are. The parts differ in cost: the bar and the column top are
// made anew on each call, while the side column and the pane are kept if what they were built for
// still holds. placeFab comes last so that its raise() puts the button above widgets created by
// the steps before it.
void HomeScreen::rebuild()
{
    rebuildBar();
    rebuildColumnTop();
    rebuildListState();
    rebuildSide();
    rebuildPane();
    placeFab();
}

// The bar reads title, account, selection and preview only while it is being built, so a change to
// one of them needs another call. An empty selection in the model decides for the main bar; the
// new bar takes the old one's place at the top of the root layout.
void HomeScreen::rebuildBar()
{
    QWidget *bar = m_model->selected().isEmpty() ? mainBar() : selectionBar();
    home_views_detail::replace(m_bar, bar, m_root, 0);
}

QWidget *HomeScreen::mainBar()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *bar = new Ground(tokens.bg, Ground::Line::Bottom, this);
    bar->setObjectName(QStringLiteral("velmail-home-bar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(0);
    auto *leading = new QWidget(bar);
    // The fixed width gives the title a steady start: x = 4 + 96 = 100 in the narrow layout, where
    // back and menu share the space, and x = 4 + 56 = 60 in the wide one, where the side column
    // replaces the menu.
    leading->setFixedWidth(m_wide ? 56 : 96);
    auto *lead = new QHBoxLayout(leading);
    lead->setContentsMargins(0, 0, 0, 0);
    lead->setSpacing(0);
    auto *back = iconButton(QStringLiteral("back"), l.t(QStringLiteral("back")), tokens.ink,
                            QStringLiteral("velmail-home-back"), leading);
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_onClose) {
            // Closing may destroy this screen and m_onClose with it, so the call goes through a
            // copy on the stack that lives until it returns.
            const std::function<void()> close = m_onClose;
            close();
        }
    });
    lead->addWidget(back);
    if (!m_wide) {
        auto *menu = iconButton(QStringLiteral("menu"), l.t(QStringLiteral("folder_inbox")),
                                tokens.ink, QStringLiteral("velmail-home-menu"), leading);
        connect(menu, &QToolButton::clicked, this, &HomeScreen::openDrawer);
        lead->addWidget(menu);
    }
    lead->addStretch(1);
    row->addWidget(leading);
    auto *heading = label(pageTitle(), mail_type::kPageHeadingPx, QFont::DemiBold, tokens.ink, bar);
    heading->setObjectName(QStringLiteral("velmail-home-title"));
    // The stretch gives the title all the spare width and so keeps the icons and the avatar at the
    // right edge.
    row->addWidget(heading, 1);
    auto *search = iconButton(QStringLiteral("search"), l.t(QStringLiteral("search")), tokens.ink,
                              QStringLiteral("velmail-home-search"), bar);
    connect(search, &QToolButton::clicked, this, [this] {
        QPointer<HomeScreen> self(this);
        // The screen and the page are passed as parameters and not captured: parameters are kept
        // in the coroutine's frame, but captures live in the lambda object, a temporary that is
        // gone after this statement while the coroutine is still waiting.
        kDetach(
            [](QPointer<HomeScreen> home, QWidget *page) -> QCoro::Task<void> {
                QCoro::Task<void> showing = home->pushPage(page, false);
                co_await std::move(showing);
                // The screen can be destroyed while the search page is open, hence the second look
                // at the guarded pointer. If it is still there, the first page is read again
                // silently, since mail may have been changed from the search.
                if (home)
                    home->loadFirst(true, false);
            }(self, kMakeScreen(MailSearchArgs{m_folder})),
            QStringLiteral("searching mail"));
    });
    row->addWidget(search);
    auto *refresh = iconButton(QStringLiteral("refresh"), l.t(QStringLiteral("list_refresh")),
                               tokens.ink, QStringLiteral("velmail-home-refresh"), bar);
    connect(refresh, &QToolButton::clicked, this, &HomeScreen::refresh);
    row->addWidget(refresh);
    auto *settings = iconButton(QStringLiteral("settings"), l.t(QStringLiteral("set_title")),
                                tokens.ink, QStringLiteral("velmail-home-settings"), bar);
    connect(settings, &QToolButton::clicked, this, [this] {
        QPointer<HomeScreen> self(this);
        kDetach(
            [](QPointer<HomeScreen> home, QWidget *page) -> QCoro::Task<void> {
                QCoro::Task<void> showing = home->pushPage(page, false);
                co_await std::move(showing);
                if (!home)
                    co_return;
                // The bar and the column top take texts, colours, account and banners only when
                // built, so they are made again before the silent load and do not wait for its
                // answer.
                home->rebuild();
                home->loadFirst(true, false);
            }(self, kMakeScreen(MailSettingsArgs{})),
            QStringLiteral("mail settings"));
    });
    row->addWidget(settings);
    // Without a signed-in account the avatar gets "?" as its name and an empty address.
    const std::optional<Me> &me = AppState::instance().me();
    row->addSpacing(6);
    row->addWidget(new KAvatar(me ? me->shownName() : QStringLiteral("?"),
                               me ? me->email : QString(), 32, true, {}, {}, bar));
    return bar;
}

// Built from a snapshot of selection and preview, so each change to either needs rebuildBar. It is
// 84 px high, a 56-px row of buttons and a 28-px summary, against 56 px for the main bar, and the
// content below moves down by the difference.
QWidget *HomeScreen::selectionBar()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *bar = new Ground(tokens.accentWeak, Ground::Line::Bottom, this);
    bar->setObjectName(QStringLiteral("velmail-sel-bar"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(4, 0, 8, 0);
    column->setSpacing(0);
    auto *top = new QWidget(bar);
    top->setFixedHeight(56);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *cancel = iconButton(QStringLiteral("x"), l.t(QStringLiteral("cancel")), tokens.accentInk,
                              QStringLiteral("velmail-sel-cancel"), top);
    connect(cancel, &QToolButton::clicked, this, &HomeScreen::clearSelection);
    row->addWidget(cancel);
    row->addSpacing(8);
    qint64 conversations = 0;
    // Counts conversations, not messages: one is selected when the uid of its head is in the
    // model's set. The loop runs over all threads and not just the visible ones, so a selected
    // conversation that the filter hides still counts.
    for (const MailThread &thread : m_model->threads()) {
        if (m_model->selected().contains(thread.head().uid))
            ++conversations;
    }
    auto *count = label(QString::number(conversations), mail_type::kConversationCountPx,
                        QFont::DemiBold, tokens.accentInk, top);
    count->setObjectName(QStringLiteral("velmail-sel-count"));
    row->addWidget(count, 1);

    struct Action {
        const char *icon;
        const char *tip;
        const char *key;
        QString op;
        std::optional<QString> dest;
        bool danger = false;
    };
    QList<Action> actions = {{"check", "bulk_read", "velmail-sel-read", "read", {}}};
    const QString inbox = QStringLiteral("INBOX");
    // The choice follows m_rowsFolder and not m_folder, because after a folder change the old rows
    // stay on screen, and can be selected, until the new ones arrive. Trash offers read, restore
    // and delete forever. Elsewhere there are four: in the inbox read, archive, spam and trash; an
    // archive swaps archiving for restore, and "INBOX.spam" swaps spam for not-spam. Restore and
    // not-spam are both a "move" to the inbox.
    if (MailBatch::isTrash(m_rowsFolder)) {
        actions.append({"inbox", "act_restore", "velmail-sel-restore", "move", inbox});
        actions.append(
            {"trash", "act_delete_perm", "velmail-sel-delete-forever", "delete", {}, true});
    } else {
        if (MailBatch::isArchive(m_rowsFolder))
            actions.append({"inbox", "act_restore", "velmail-sel-restore", "move", inbox});
        else
            actions.append({"archive", "act_archive", "velmail-sel-archive", "archive", {}});
        if (m_rowsFolder == u"INBOX.spam")
            actions.append({"inbox", "act_not_spam", "velmail-sel-not-spam", "move", inbox});
        else
            actions.append({"alert", "act_spam", "velmail-sel-spam", "spam", {}});
        actions.append({"trash", "act_trash", "velmail-sel-trash", "trash", {}});
    }
    for (const Action &action : actions) {
        auto *button =
            iconButton(QString::fromLatin1(action.icon), l.t(QString::fromLatin1(action.tip)),
                       action.danger ? palette::kDanger : tokens.accentInk,
                       QString::fromLatin1(action.key), top);
        // Copies for the handler, since `action` refers into a list that is gone when this method
        // returns. The uids, by contrast, are collected at the click, so the action works on the
        // selection of that moment.
        const QString op = action.op;
        const std::optional<QString> dest = action.dest;
        connect(button, &QToolButton::clicked, this,
                [this, op, dest] { act(selectedUids(), op, dest); });
        row->addWidget(button);
    }
    row->addSpacing(4);
    column->addWidget(top);
    // Stays empty until the preview has answered; the summary then has only the number of
    // conversations to go by. This differs from a preview that reports 0 messages.
    std::optional<qint64> messages;
    if (m_preview)
        messages = m_preview->count;
    auto *summary = label(MailBatch::selectionSummary(l, conversations, messages),
                          mail_type::kHomeViewsSummaryPx, QFont::Normal, tokens.accentInk, bar);
    summary->setObjectName(QStringLiteral("velmail-sel-summary"));
    summary->setFixedHeight(28);
    summary->setContentsMargins(12, 0, 12, 0);
    column->addWidget(summary);
    return bar;
}

QWidget *HomeScreen::tabsBar()
{
    const L l = L::app();
    const auto [content, row] = home_views_detail::stripRow(QMargins(0, 0, 0, 0), 0);
    // Each name has several uses: it is the key in m_tabCounts, the value compared with m_tab and
    // handed to chooseTab, and the end of both the string key and the object name, as in
    // "tab_social" and "velmail-tab-social". Changing the spelling here breaks all of these links
    // at once.
    for (const char *name : {"principal", "promocoes", "social", "atualizacoes"}) {
        const QString tab = QString::fromLatin1(name);
        const auto count = m_tabCounts.find(tab);
        auto *button = new home_views_detail::TabButton(
            l.t(QStringLiteral("tab_") + tab), count != m_tabCounts.end() ? count->second : 0,
            tab == m_tab, [this, tab] { chooseTab(tab); }, content);
        button->setObjectName(QStringLiteral("velmail-tab-") + tab);
        row->addWidget(button);
    }
    // The stretch keeps the buttons together at the left when the bar is wider than they are.
    row->addStretch(1);
    return home_views_detail::stripBar(content, 48, QStringLiteral("velmail-tabs"));
}

QWidget *HomeScreen::filterBar()
{
    const L l = L::app();
    const auto [content, row] = home_views_detail::stripRow(QMargins(12, 0, 12, 0), 8);
    // The names are the values that m_filter holds, and "all" is also the one rebuildListState
    // tests for to tell a filtered list from an unfiltered one. Each is completed to a string key
    // such as "kit_filter_unread".
    for (const char *name : {"all", "unread", "attach", "star"}) {
        const QString value = QString::fromLatin1(name);
        auto *chip = mailChip(
            l.t(QStringLiteral("kit_filter_") + value), {}, [this, value] { chooseFilter(value); },
            value == m_filter, false, content);
        chip->setObjectName(QStringLiteral("velmail-filter-") + value);
        row->addWidget(chip);
    }
    row->addStretch(1);
    return home_views_detail::stripBar(content, 52, QStringLiteral("velmail-filters"));
}

// The banners, tabs and chips go into one new widget that is swapped in whole, so no single part
// has to be added or removed when the state changes. Offline and read-only state, tab, tab counts
// and filter are all read here, and a change to one shows only after another call.
void HomeScreen::rebuildColumnTop()
{
    auto *top = new QWidget(m_columnWidget);
    top->setObjectName(QStringLiteral("velmail-home-top"));
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (readOnly())
        column->addWidget(new ReadOnlyBanner(top));
    if (m_offline)
        column->addWidget(new OfflineBanner(top));
    if (showTabs())
        column->addWidget(tabsBar());
    column->addWidget(filterBar());
    // The quota strip is made once per home and stays above the rebuilt top.
    if (!m_quotaBanner) {
        m_quotaBanner = new SaasQuotaBanner(m_columnWidget);
        // The strip has to be at index 0 before the call below, which puts the first column top at
        // index 1, directly under it. Later tops take the index of the one they replace.
        m_column->insertWidget(0, m_quotaBanner);
    }
    home_views_detail::replace(m_columnTop, top, m_column, 1);
}

// Picks what fills the list's place: a state widget or the list itself. The order of the cases
// matters. Loading and error count only without rows, so a failed or running reload leaves the
// shown rows alone; and the filter's message comes before the general empty one, which would
// otherwise claim that a folder with mail has none.
void HomeScreen::rebuildListState()
{
    const L l = L::app();
    const bool noRows = m_rows.isEmpty();
    QWidget *state = nullptr;
    if (m_loading && noRows) {
        state = new QWidget(m_listHolder);
        state->setObjectName(QStringLiteral("velmail-home-loading"));
        auto *column = new QVBoxLayout(state);
        column->addStretch(1);
        column->addWidget(new KLoading(28, currentTokens().accent, state), 0, Qt::AlignHCenter);
        column->addStretch(1);
    } else if (m_error && noRows) {
        QPointer<HomeScreen> self(this);
        state = new KError(
            m_error,
            [self] {
                // The retry is not silent, and with no rows to show the loading indicator takes
                // the place of the error.
                if (self)
                    self->loadFirst(false, false);
            },
            m_listHolder);
        // This case needs conversations that are loaded but all filtered out. With 50 rows and
        // none starred, the "star" filter gives the message with n = 50, or the "opening" text
        // while a further page is being fetched. If there are no conversations at all, the next
        // case applies even with a filter set.
        state->setObjectName(QStringLiteral("velmail-home-error"));
    } else if (m_filter != u"all" && m_model->visible().isEmpty() &&
               !m_model->threads().isEmpty()) {
        const QString text = m_loadingMore
                                 ? l.t(QStringLiteral("opening"))
                                 : l.t(QStringLiteral("kit_filter_none"),
                                       {{QStringLiteral("n"), QString::number(m_rows.size())}});
        state = new KEmpty(QStringLiteral("search"), text, {}, nullptr, m_listHolder);
        state->setObjectName(QStringLiteral("velmail-home-filter-none"));
    } else if (m_model->visible().isEmpty()) {
        const bool trash = m_rowsFolder == u"INBOX.Trash";
        // "Nothing in" reads on with the folder's name under it.
        state = new KEmpty(QStringLiteral("inbox"),
                           l.t(trash ? QStringLiteral("empty_none") : QStringLiteral("empty_tab")),
                           trash ? QString() : pageTitle(), nullptr, m_listHolder);
        state->setObjectName(QStringLiteral("velmail-home-empty"));
    }
    if (m_listState) {
        m_listStack->removeWidget(m_listState);
        home_views_detail::retire(m_listState);
    }
    // The slot is set even when `state` is null, so that the next call does not find the widget
    // just retired.
    m_listState = state;
    if (state) {
        m_listStack->addWidget(state);
        m_listStack->setCurrentWidget(state);
        m_model->setFooter(MailListModel::Footer::None);
        return;
    }
    m_listStack->setCurrentWidget(m_list);
    // Loaded rows are compared with the folder's total, both counted in messages and not in
    // conversations: 50 of 120 shows progress, 120 of 120 shows "120 / 120". A total below the
    // number of rows also ends in the text.
    if (m_rows.size() < m_total)
        m_model->setFooter(MailListModel::Footer::Progress);
    else
        m_model->setFooter(MailListModel::Footer::Text, QString::number(m_rows.size()) +
                                                            QStringLiteral(" / ") +
                                                            QString::number(m_total));
}

void HomeScreen::rebuildSide()
{
    const Tokens tokens = currentTokens();
    // Both limits are set on each call, so a window that becomes narrow loses those of the wide
    // layout. Wide, the list column may be 420 to 560 px (420 * 4 / 3).
    m_columnWidget->setMinimumWidth(m_wide ? kListWidth : 0);
    // With room to spare the list shares it with the reader, up to a third more than its
    // least width: the tabs and the subjects are then whole beside the desktop's sidebar.
    m_columnWidget->setMaximumWidth(m_wide ? kListWidth * 4 / 3 : QWIDGETSIZE_MAX);
    if (!m_wide) {
        home_views_detail::retire(m_side);
        return;
    }
    // The column depends on read-only state because the compose button is left out there, so the
    // state it was built for is kept as a property. While that matches, the column stays and only
    // its drawer gets the current folder and counts, which makes frequent calls cheap.
    if (m_side && m_side->property("readOnly").toBool() == readOnly()) {
        if (m_sideDrawer) {
            m_sideDrawer->setCurrent(m_folder);
            m_sideDrawer->setCounts(m_counts);
        }
        return;
    }
    home_views_detail::retire(m_side);
    auto *side = new Ground(tokens.card, Ground::Line::Right, this);
    side->setObjectName(QStringLiteral("velmail-side"));
    side->setProperty("readOnly", readOnly());
    side->setFixedWidth(kSideWidth);
    auto *column = new QVBoxLayout(side);
    // The pixel at the right leaves the line painted by Ground uncovered.
    column->setContentsMargins(0, 12, 1, 0);
    column->setSpacing(0);
    if (!readOnly()) {
        // `this->` is required: the local variable is already in scope within its own initialiser,
        // so a plain compose() would name the pointer and not the method.
        auto *compose = new MailComposeButton([this] { this->compose(); }, side);
        compose->setObjectName(QStringLiteral("velmail-compose-wide"));
        auto *line = new QHBoxLayout;
        line->setContentsMargins(14, 0, 14, 0);
        line->addWidget(compose);
        line->addStretch(1);
        column->addLayout(line);
        column->addSpacing(8);
    }
    m_sideDrawer = folderDrawer(true, side);
    column->addWidget(m_sideDrawer, 1);
    m_side = side;
    // Index 0 puts the column left of the list, whatever else the body already holds.
    m_body->insertWidget(0, side);
}

void HomeScreen::rebuildPane()
{
    // The row marked in the list follows the pane; 0 stands for no row, also in the narrow layout,
    // where m_paneRow may still be set but no pane shows it.
    m_model->setActiveUid(m_wide && m_paneRow ? m_paneRow->uid : 0);
    if (!m_wide) {
        home_views_detail::retire(m_pane);
        home_views_detail::retire(m_paneDivider);
        return;
    }
    // A row without a folder of its own is taken to come from the folder of the rows on screen.
    const QString folder =
        m_paneRow && !m_paneRow->folder.isEmpty() ? m_paneRow->folder : m_rowsFolder;
    // The key names what the pane shows: uid 42 in INBOX at generation 3 gives "pane_INBOX_42_3".
    // If it equals the key of the present pane, that pane stays, so a rebuild for another reason
    // does not reload the open message. Raising m_paneGen is what forces a new reader for the same
    // message.
    const QString key = m_paneRow ? QStringLiteral("pane_") + folder + QLatin1Char('_') +
                                        QString::number(m_paneRow->uid) + QLatin1Char('_') +
                                        QString::number(m_paneGen)
                                  : QStringLiteral("pane_empty");
    if (m_pane && m_pane->property("paneKey").toString() == key)
        return;
    // Appended before the pane, so it stands between list and pane. It outlives a change of pane:
    // the new pane is again added at the end, to the right of it.
    if (!m_paneDivider) {
        auto *divider = new Ground(currentTokens().line, Ground::Line::None, this);
        divider->setFixedWidth(1);
        m_paneDivider = divider;
        m_body->addWidget(divider);
    }
    QWidget *pane = nullptr;
    if (!m_paneRow) {
        const Tokens tokens = currentTokens();
        pane = new Ground(tokens.soft, Ground::Line::None, this);
        pane->setObjectName(QStringLiteral("velmail-pane-empty"));
        auto *column = new QVBoxLayout(pane);
        column->addStretch(1);
        auto *mark = new QLabel(pane);
        mark->setPixmap(icon(QStringLiteral("mail"), tokens.muted).pixmap(44, 44));
        column->addWidget(mark, 0, Qt::AlignHCenter);
        column->addSpacing(12);
        auto *text = label(L::app().t(QStringLiteral("kit_pick_mail")), mail_type::kPickHintPx,
                           QFont::Normal, tokens.muted, pane);
        text->setObjectName(QStringLiteral("velmail-pane-pick"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addStretch(1);
    } else {
        ReaderArgs args;
        args.key = key;
        args.row = ReaderInput::rowJson(*m_paneRow);
        args.folder = folder;
        args.inPane = true;
        kjson::Array rows;
        qsizetype index = -1;
        for (const MailThread &thread : m_model->visible()) {
            // The index is read before the row is appended, so it is the position this row is
            // about to get. With visible heads 90, 85 and 70 and the pane on 85, it is 1.
            if (thread.head().uid == m_paneRow->uid)
                index = qsizetype(rows.size());
            rows.emplace_back(ReaderInput::rowJson(thread.head()));
        }
        // A message that no visible conversation has as its head, for instance because the filter
        // hides it, is opened without neighbours: rows and index are passed together or not at
        // all.
        if (index >= 0) {
            args.rows = std::move(rows);
            args.index = index;
        }
        QPointer<HomeScreen> self(this);
        KScreenActions actions;
        // Both callbacks end in closePane, and its flag tells whether the reader changed the
        // message. They hold a guarded pointer because a retired pane is deleted only later and
        // may outlast this screen.
        actions.insert(QStringLiteral("close"), [self] {
            if (self)
                self->closePane(false);
        });
        actions.insert(QStringLiteral("changed"), [self] {
            if (self)
                self->closePane(true);
        });
        pane = kMakeScreen(args, actions);
        pane->setParent(this);
    }
    // Both kinds of pane get the key; without it the comparison above would fail and each call
    // would build the pane again.
    pane->setProperty("paneKey", key);
    home_views_detail::retire(m_pane);
    m_pane = pane;
    m_body->addWidget(pane, 1);
}

// Has to run again after each change of size, since the position is computed from the screen's
// size and no layout keeps it: on a 400 by 800 screen, a button of 130 by 56 goes to (254, 728),
// 16 px from both edges.
void HomeScreen::placeFab()
{
    const bool wanted = !m_wide && !readOnly();
    if (!wanted) {
        home_views_detail::retire(m_fab);
        return;
    }
    if (!m_fab) {
        m_fab = new home_views_detail::ComposeFab([this] { compose(); }, this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        m_fab->show();
    }
    m_fab->move(width() - m_fab->width() - 16, height() - m_fab->height() - 16);
    m_fab->raise();
}

FolderDrawer *HomeScreen::folderDrawer(bool embedded, QWidget *parent)
{
    QPointer<HomeScreen> self(this);
    auto *drawer = new FolderDrawer(
        embedded, m_folder, m_counts,
        [self](const QString &path, const QString &name) {
            if (self)
                self->goFolder(path, name);
        },
        [self] {
            if (!self)
                return;
            // A change made in the drawer starts two independent reads, so the first page does not
            // wait for the counts. The page load is not silent, unlike the one after the search
            // page closes.
            self->loadFirst(false, false);
            kDetach(self->loadCounts(), QStringLiteral("counting the mail folders"));
        },
        parent);
    // openDrawer passes no parent, so the drawer cannot reach this screen through its parents and
    // is given it directly.
    drawer->setAnchor(this);
    return drawer;
}

void HomeScreen::openDrawer()
{
    QPointer<HomeScreen> self(this);
    FolderDrawer *drawer = folderDrawer(false, nullptr);
    // Watched through a QPointer, which becomes null by itself when the panel's content is
    // deleted.
    m_slideDrawer = drawer;
    KOverlayOptions options;
    options.startEdge = true;
    options.width = FolderDrawer::kWidth;
    options.surface = currentTokens().card;
    options.radius = 0;
    options.objectName = QStringLiteral("velmail-drawer-panel");
    kDetach(
        [](QPointer<HomeScreen> home, QWidget *content, KOverlayOptions opts) -> QCoro::Task<void> {
            // The screen is needed only to find its overlay host; after the wait nothing touches
            // it, so no second check follows.
            if (!home)
                co_return;
            QCoro::Task<std::optional<QVariant>> showing =
                KOverlayHost::of(home)->showSidePanel(content, opts);
            co_await std::move(showing);
        }(self, drawer, options),
        QStringLiteral("showing the mail folders"));
}

} // namespace velmail
