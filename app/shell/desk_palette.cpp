/*
 * Builds the palette's widgets and turns typing, arrow keys and clicks into one entry to run or
 * one search. A change of the query field puts the selection back on row 0 and calls rebuild(),
 * which ranks both lists, makes a new widget per hit and ends in highlight(). Row numbers are
 * positions in m_hits, with the search row right after the last hit, and m_total bounds them for
 * move() and rowLabel(). go() stores what to run, closes the overlay and posts the stored call to
 * the event loop, so that call holds copies and does not point back into the palette.
 */
#include "shell/desk_palette.h"

#include "l10n/s.h"
#include "shell/shell_type.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rows have one fixed height, so move() can compute a row's position as index * 48 without asking
// the layout. The list shows at least six rows, 288 px.
constexpr int kRowHeight = 48;

/// A palette row: a click selects it and runs it.
class PaletteRow final : public QWidget {
public:
    // May be empty; row() sets it once the row's index is known.
    std::function<void()> onClick;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must fall inside the row, so pressing and then dragging off it cancels the
        // click. The labels on the row do not take the mouse, so their clicks arrive here as well.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick)
            onClick();
    }
};

} // namespace

KCommandPalette::KCommandPalette(QList<kdesk::PaletteEntry> commands,
                                 QList<kdesk::PaletteEntry> pages,
                                 std::function<void(const QString &)> onSearchAll, QWidget *parent)
    : QWidget(parent), m_commands(std::move(commands)), m_pages(std::move(pages)),
      m_onSearchAll(std::move(onSearchAll))
{
    setObjectName(QStringLiteral("desk_palette"));
    setMinimumWidth(560);
    setMaximumSize(640, 520);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(14, 10, 14, 10);
    auto *icon = new QLabel(top);
    icon->setPixmap(KIcons::of(u"search", KTheme::kHint).pixmap(18, 18));
    topRow->addWidget(icon);
    m_query = new QLineEdit(top);
    m_query->setObjectName(QStringLiteral("palette_q"));
    m_query->setPlaceholderText(S::t(QStringLiteral("desk_palette_hint")));
    m_query->setFrame(false);
    m_query->setStyleSheet(QStringLiteral("QLineEdit { font-size: %1px; background: transparent; }")
                               .arg(shell_type::kPaletteQueryCssPx));
    m_query->installEventFilter(this);
    // The selection goes back to the best hit before the rows are rebuilt, because rebuild() ends
    // by highlighting m_selected.
    connect(m_query, &QLineEdit::textChanged, this, [this] {
        m_selected = 0;
        rebuild();
    });
    topRow->addWidget(m_query, 1);
    auto *esc = new QLabel(QStringLiteral("Esc"), top);
    esc->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_FAINT
                                      "; font-size: %1px; border: 1px solid " KCSS_BORDER
                                      "; border-radius: 4px; padding: 1px 4px;")
                           .arg(shell_type::kPaletteEscKeyCssPx));
    topRow->addWidget(esc);
    column->addWidget(top);
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: " KCSS_DIVIDER ";"));
    column->addWidget(line);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("palette_list"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setMinimumHeight(kRowHeight * 6);
    column->addWidget(m_scroll, 1);
    QString keys = S::t(QStringLiteral("desk_palette_keys"));
    keys.replace(QStringLiteral("{mod}"), QStringLiteral("Ctrl+"));
    auto *footer = new QLabel(this);
    footer->setObjectName(QStringLiteral("palette_keys"));
    footer->setTextFormat(Qt::PlainText);
    footer->setText(keys);
    footer->setStyleSheet(
        QStringLiteral("color: " KCSS_TEXT_FAINT
                       "; font-size: %1px; padding: 8px 14px; border-top: 1px solid " KCSS_DIVIDER
                       ";")
            .arg(shell_type::kPaletteFooterCssPx));
    column->addWidget(footer);
    // The first build has a blank query, so the palette opens with the commands and the first
    // pages already listed.
    rebuild();
}

QCoro::Task<void> KCommandPalette::show(QWidget *anyInWindow)
{
    KOverlayOptions options;
    options.maxWidth = 640;
    // Focus is asked for before the dialog shows; Qt remembers the request and gives the field the
    // focus once its window is active, so typing works at once.
    m_query->setFocus();
    co_await KOverlayHost::of(anyInWindow)->showDialog(this, options);
}

// An index equal to m_hits.size() is the search row. With 3 pages, a hit of 1 is page 1 and a hit
// of 4 is command 4 - 3 = 1. An index outside 0..m_total-1 gives an empty string.
QString KCommandPalette::rowLabel(int index) const
{
    if (index < 0 || index >= m_total)
        return {};
    if (index < m_hits.size()) {
        const int hit = m_hits[index];
        return hit < m_pages.size() ? m_pages[hit].label
                                    : m_commands[hit - int(m_pages.size())].label;
    }
    return S::f(QStringLiteral("desk_palette_search_all"),
                {{QStringLiteral("q"), m_query->text().trimmed()}});
}

void KCommandPalette::setQuery(const QString &text)
{
    m_query->setText(text);
}

// Makes the whole list anew from the query instead of updating rows, so the indexes captured by
// the rows' click handlers match the new m_hits.
void KCommandPalette::rebuild()
{
    m_hits = kdesk::paletteHits(m_pages, m_commands, m_query->text());
    const QString trimmed = m_query->text().trimmed();
    // The search row counts as one more row for a non-blank query: 4 hits and "abc" give 5 rows, 4
    // hits and three spaces give 4.
    m_total = int(m_hits.size()) + (trimmed.isEmpty() ? 0 : 1);
    if (m_selected >= m_total)
        m_selected = std::max(0, m_total - 1);
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    // The list holds bare pointers into the old content, so it is emptied before that content is
    // given up below.
    m_rows.clear();
    for (int i = 0; i < m_hits.size(); ++i) {
        const int hit = m_hits[i];
        const kdesk::PaletteEntry &e =
            hit < m_pages.size() ? m_pages[hit] : m_commands[hit - int(m_pages.size())];
        column->addWidget(row(i, e.icon, e.label, e.subtitle, e.shortcut, e.canOpenInNewTab));
    }
    if (!trimmed.isEmpty())
        column->addWidget(row(int(m_hits.size()), KIcons::of(u"manage_search"),
                              rowLabel(int(m_hits.size())), {}, {}, false));
    if (m_total == 0) {
        auto *none = new QLabel(S::t(QStringLiteral("wm_no_results")), content);
        none->setTextFormat(Qt::PlainText);
        none->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_MUTED "; padding: 16px;"));
        column->addWidget(none);
    }
    column->addStretch(1);
    // takeWidget() hands the old content back, whereas setWidget() alone would delete it on the
    // spot. It is hidden now and deleted from the event loop, so an event still being handled by
    // one of its rows can finish.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    if (old) {
        old->hide();
        old->deleteLater();
    }
    highlight();
}

QWidget *KCommandPalette::row(int index, const QIcon &icon, const QString &label,
                              const QString &subtitle, const QString &shortcut,
                              bool canOpenInNewTab)
{
    // The row is made without a parent; adding it to the content's column in rebuild() gives it
    // one, and with it an owner.
    auto *r = new PaletteRow;
    r->setObjectName(QStringLiteral("palette_row_%1").arg(index));
    r->setFixedHeight(kRowHeight);
    r->setAttribute(Qt::WA_StyledBackground);
    r->setCursor(Qt::PointingHandCursor);
    r->setProperty("canOpenInNewTab", canOpenInNewTab);
    auto *layout = new QHBoxLayout(r);
    layout->setContentsMargins(10, 4, 8, 4);
    layout->setSpacing(10);
    auto *iconLabel = new QLabel(r);
    iconLabel->setPixmap(icon.pixmap(18, 18));
    layout->addWidget(iconLabel);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new QLabel(r);
    title->setObjectName(QStringLiteral("palette_label"));
    title->setTextFormat(Qt::PlainText);
    title->setText(label);
    // An ignored width lets a long label be cut at the row's edge instead of widening the list,
    // which has no horizontal scroll bar.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(r);
        sub->setTextFormat(Qt::PlainText);
        sub->setText(subtitle);
        sub->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_FAINT "; font-size: %1px;")
                               .arg(shell_type::kPaletteRowSubtitleCssPx));
        sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    if (!shortcut.isEmpty()) {
        auto *keys = new QLabel(shortcut, r);
        keys->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_FAINT "; font-size: %1px;")
                                .arg(shell_type::kPaletteRowKeysCssPx));
        layout->addWidget(keys);
    }
    if (canOpenInNewTab) {
        auto *newTab = new QToolButton(r);
        newTab->setObjectName(QStringLiteral("palette_new_tab"));
        newTab->setAutoRaise(true);
        // A new tab of the program, not a page that leaves it.
        newTab->setIcon(KIcons::of(u"tab", KTheme::kPrimary));
        newTab->setToolTip(S::t(QStringLiteral("desk_tab_open_new")));
        newTab->hide();
        // The button takes its own click, so the row's onClick does not run as well and the entry
        // is started once.
        connect(newTab, &QToolButton::clicked, this, [this, index] {
            m_selected = index;
            go(true);
        });
        layout->addWidget(newTab);
    }
    r->onClick = [this, index] {
        m_selected = index;
        go(false);
    };
    m_rows << r;
    return r;
}

// Restyles the rows for the current m_selected. The tint is bound to the row's object name, so it
// does not spread to the labels inside, and the new-tab button shows on the selected row alone.
void KCommandPalette::highlight()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        QWidget *r = m_rows[i];
        const bool on = i == m_selected;
        r->setProperty("selected", on);
        r->setStyleSheet(on ? QStringLiteral("PaletteRow, QWidget#%1 { background: " KCSS_BRAND_TINT
                                             "; border-radius: " KCSS_RADIUS_SMALL "; }")
                                  .arg(r->objectName())
                            : QString());
        if (auto *label = r->findChild<QLabel *>(QStringLiteral("palette_label")))
            label->setStyleSheet(on ? QStringLiteral("color: " KCSS_BRAND "; font-weight: 600;")
                                    : QString());
        if (auto *button = r->findChild<QToolButton *>(QStringLiteral("palette_new_tab")))
            button->setVisible(on);
    }
}

void KCommandPalette::move(int delta)
{
    if (m_total == 0)
        return;
    // Adding m_total before the second remainder keeps the result from going negative: with 5
    // rows, -1 from row 0 gives (-1 + 5) % 5 = 4, the last row.
    m_selected = ((m_selected + delta) % m_total + m_total) % m_total;
    highlight();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int top = m_selected * kRowHeight;
    const int visible = m_scroll->viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    // Scrolls just far enough to show the row's lower edge. In a 288 px viewport at 0, row 10
    // starts at 480 and ends at 528, so the bar moves to 240.
    if (top + kRowHeight > bar->value() + visible)
        bar->setValue(top + kRowHeight - visible);
}

// Runs the selected row. With no rows there is neither a hit nor a query, so nothing is stored and
// the palette just closes.
void KCommandPalette::go(bool newTab)
{
    const QString query = m_query->text().trimmed();
    if (m_selected < m_hits.size()) {
        const int hit = m_hits[m_selected];
        // The entry is copied, not referenced, because the stored call runs after the palette has
        // closed and its lists may be gone.
        const kdesk::PaletteEntry entry =
            hit < m_pages.size() ? m_pages[hit] : m_commands[hit - int(m_pages.size())];
        m_afterClose = [entry, newTab] {
            if (entry.run)
                entry.run(newTab);
        };
    } else if (!query.isEmpty()) {
        const std::function<void(const QString &)> search = m_onSearchAll;
        m_afterClose = [search, query] {
            if (search)
                search(query);
        };
    }
    // The palette closes first; the entry runs from the event loop, with nothing on top of
    // the shell.
    const std::function<void()> run = std::move(m_afterClose);
    close();
    // The timer hangs on the application object and not on the palette, so the call still comes if
    // the palette is deleted first.
    if (run)
        QTimer::singleShot(0, qApp, run);
}

void KCommandPalette::close()
{
    KOverlayHost::close(this, std::nullopt);
}

bool KCommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_query && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is removed so that Ctrl with the keypad's Enter also equals plain Ctrl.
        // Ctrl+Shift+Enter does not match and runs in the current tab.
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Down:
            move(1);
            return true;
        case Qt::Key_Up:
            move(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            go(mods == Qt::ControlModifier);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
