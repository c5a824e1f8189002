/*
 * Builds the mail folder list with its accounts, user folders, page links and storage box, either
 * as a side panel or as an overlay that closes on a choice. `rebuild` makes the whole content anew
 * from the members and the app state, so a change is shown by setting the member and calling it.
 * `load` fetches the folders and the quota and rebuilds after each. Taps go to `pick`, `open` or
 * `switchTo`; these copy the callbacks they need before closing, because the drawer may be gone
 * afterwards.
 */
#include "kits/mail/folder_drawer.h"

#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmail {

namespace folder_drawer_detail {

/// One tappable line of the drawer, painted: a folder, a user folder, a link or an account.
class Tile final : public QWidget {
public:
    // What a tile shows, fixed when it is built; a new state needs a new tile. `bar` turns the
    // tile into an account row and wins over `square`, which wins over `iconName`. An account row
    // ignores `count`, `indent` and `selected` in its layout.
    struct Look {
        QString label;
        QString iconName;
        /// A user folder's square instead of the icon.
        std::optional<QColor> square;
        qint64 count = 0;
        int countPixels = 12;
        int indent = 0;
        bool selected = false;
        /// An account: its colour bar on the start side, bold when current.
        std::optional<QColor> bar;
        bool current = false;
        bool readOnly = false;
    };

    // An account row gets a real avatar widget as a child; the rest of the tile is painted around
    // it. Its 18 px margin and 28 px size must match the text start in `paintEvent`.
    Tile(Look look, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_look(std::move(look)), m_onTap(std::move(onTap))
    {
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_look.label);
        setProperty("indent", m_look.indent);
        if (m_look.square)
            setProperty("square", *m_look.square);
        if (m_look.bar) {
            auto *row = new QHBoxLayout(this);
            row->setContentsMargins(18, 0, 0, 0);
            auto *avatar = new KAvatar(m_look.label, m_look.label, 28, false, {}, {}, this);
            row->addWidget(avatar);
            row->addStretch(1);
        }
    }
    [[nodiscard]] const Look &look() const { return m_look; }
    void setEnabledTap(bool on) { m_tappable = on; }

protected:
    // Works inwards from both sides: `x` moves right past the icon or square, `end` moves left
    // past the count or marks, and the label is elided into what remains between them.
    void paintEvent(QPaintEvent *) override
    {
        const Tokens tokens = currentTokens();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Folder and link rows stop 12 px short of the right edge; account rows use the full
        // width.
        QRectF box = rect().adjusted(0, 0, m_look.bar ? 0 : -12, 0);
        if (m_look.bar) {
            if (m_look.current)
                painter.fillRect(rect(), tokens.soft);
            painter.fillRect(QRect(0, 0, 3, height()), *m_look.bar);
        } else if (m_look.selected) {
            // Rounded on the end side only.
            QPainterPath path;
            // Starts one corner radius left of the widget, so the left round corners fall outside
            // and are clipped away.
            path.addRoundedRect(box.adjusted(-26, 0, 0, 0), 26, 26);
            painter.fillPath(path, tokens.accentWeak);
        }
        const QColor ink = m_look.selected ? tokens.accentInk : tokens.muted;
        int x = 18 + m_look.indent;
        const int mid = height() / 2;
        if (m_look.bar) {
            // Left margin, avatar and gap: the address starts at 58 px.
            x = 18 + 28 + 12;
        } else if (m_look.square) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*m_look.square);
            painter.drawRoundedRect(QRectF(x, mid - 7, 14, 14), 3, 3);
            // The square takes 14 px and a 14 px gap. At indent 28 it is drawn at 46 and the label
            // starts at 74.
            x += 14 + 14;
        } else if (!m_look.iconName.isEmpty()) {
            icon(m_look.iconName, ink).paint(&painter, QRect(x, mid - 10, 20, 20));
            x += 20 + 18;
        }
        // In a tile 300 px wide, a folder row ends its content at 300 - 12 - 18 = 270, an account
        // row at 282.
        int end = int(box.right()) - 18;
        if (m_look.bar) {
            // The check mark takes the outer place and the eye the next one inwards; each uses 24
            // px, so a current read-only account loses 48 px of label width.
            if (m_look.current) {
                icon(QStringLiteral("check"), tokens.accent)
                    .paint(&painter, QRect(end - 16, mid - 8, 16, 16));
                end -= 16 + 8;
            }
            if (m_look.readOnly) {
                icon(QStringLiteral("eye"), tokens.muted)
                    .paint(&painter, QRect(end - 16, mid - 8, 16, 16));
                end -= 16 + 8;
            }
        } else if (m_look.count > 0) {
            // Reached only for counts above zero; otherwise no number is drawn and the label keeps
            // the width.
            QFont font = this->font();
            font.setPixelSize(m_look.countPixels);
            font.setWeight(QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(m_look.selected ? tokens.accentInk : tokens.ink);
            const QString number = QString::number(m_look.count);
            const int w = QFontMetrics(font).horizontalAdvance(number);
            painter.drawText(QRect(end - w, 0, w, height()), Qt::AlignVCenter, number);
            end -= w + 10;
        }
        QFont font = this->font();
        // The bar's 13.5 px rounds to the nearest whole pixel.
        font.setPixelSize(m_look.bar ? mail_type::kTilePx : mail_type::kFolderDrawerLabelPx);
        font.setWeight(m_look.bar ? (m_look.current ? QFont::Bold : QFont::Medium)
                                  : (m_look.selected ? QFont::Bold : QFont::Medium));
        painter.setFont(font);
        painter.setPen(m_look.bar ? tokens.ink : ink);
        // A narrow tile can leave `end` before `x`; the width is then 0 instead of negative.
        const QRect textBox(x, 0, std::max(0, end - x), height());
        painter.drawText(
            textBox, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(font).elidedText(m_look.label, Qt::ElideRight, textBox.width()));
    }
    // The tap happens on release, and only if the pointer is still inside, so dragging off the
    // tile calls it off.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) ||
            !m_tappable || !m_onTap)
            return;
        // Runs a copy, because the tap may close or rebuild the drawer and so give up this tile
        // and its function.
        const std::function<void()> tap = m_onTap;
        tap();
    }

private:
    Look m_look;
    std::function<void()> m_onTap;
    bool m_tappable = true;
};

/// The storage use under a one-pixel line: title, the bar, the sizes.
class QuotaBox final : public QWidget {
public:
    QuotaBox(QuotaLook look, QWidget *parent) : QWidget(parent), m_look(look)
    {
        setObjectName(QStringLiteral("velmail-quota"));
        // Top gap, title, gap, bar, gap, sizes and bottom gap, 82 px in all. `paintEvent` places
        // its parts by the same numbers, so the two must change together.
        setFixedHeight(16 + 16 + 8 + 6 + 6 + 16 + 14);
        setAccessibleName(L::app().t(QStringLiteral("quota_title")) + QStringLiteral(": ") +
                          m_look.text());
    }
    [[nodiscard]] const QuotaLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Tokens tokens = currentTokens();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRect(0, 0, width(), 1), tokens.line);
        QFont title = font();
        title.setPixelSize(mail_type::kQuotaBoxTitlePx);
        title.setWeight(QFont::DemiBold);
        painter.setFont(title);
        painter.setPen(tokens.muted);
        const int side = 18;
        painter.drawText(QRect(side, 16, width() - 2 * side, 16), Qt::AlignVCenter,
                         L::app().t(QStringLiteral("quota_title")));
        // The bar starts at y 40, below the top gap, the title and its gap; the sizes follow at 40
        // + 6 + 6 = 52.
        const QRectF bar(side, 16 + 16 + 8, width() - 2 * side, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokens.border);
        painter.drawRoundedRect(bar, 4, 4);
        // Nothing is filled for an empty or unlimited mailbox. At a width of 300 the bar is 264 px
        // long, and a ratio of 0.5 fills 132 of them.
        if (m_look.ratio > 0) {
            painter.setBrush(m_look.barColor(tokens.accent));
            painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * m_look.ratio, 6), 4,
                                    4);
        }
        QFont small = font();
        small.setPixelSize(mail_type::kQuotaBoxPx);
        painter.setFont(small);
        painter.setPen(tokens.muted);
        painter.drawText(QRect(side, int(bar.bottom()) + 6, width() - 2 * side, 16),
                         Qt::AlignVCenter, m_look.text());
    }

private:
    QuotaLook m_look;
};

/// A divider: one line, indented 12 px on both sides, in a 17-px strip.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget *parent) : QWidget(parent) { setFixedHeight(17); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(12, 8, width() - 24, 1), currentTokens().line);
    }
};

QWidget *divider(QWidget *parent)
{
    return new Divider(parent);
}

} // namespace folder_drawer_detail

using folder_drawer_detail::Tile;

// Reads the service's quota object leniently: a missing or negative `used` counts as 0, and a
// limit that can't be used makes the quota unlimited.
QuotaLook QuotaLook::of(const kjson::Object &quota)
{
    QuotaLook look;
    look.used = std::max<qint64>(0, kjson::integer(kjson::at(quota, "used"), 0));
    const kjson::Value *limitValue = kjson::at(quota, "limit");
    const bool hasLimit = limitValue && kjson::num(limitValue).has_value();
    const qint64 limit = kjson::integer(limitValue, 0);
    // A flag, a missing or non-numeric limit, or one below 1 all mean unlimited. This also keeps
    // the division below away from zero.
    look.unlimited = kjson::isTrue(kjson::at(quota, "unlimited")) || !hasLimit || limit < 1;
    look.limit = limit;
    // Using 850 of 1000 gives 0.85. Using 1200 of 1000 is held at 1.0, so the bar stays in its
    // frame while `text` still shows the real sizes.
    look.ratio =
        look.unlimited ? 0.0 : std::clamp(double(look.used) / double(look.limit), 0.0, 1.0);
    return look;
}

// Both bounds are exclusive: exactly 0.8 keeps the accent colour and exactly 0.95 is still amber.
QColor QuotaLook::barColor(const QColor &accent) const
{
    if (ratio > 0.95)
        return palette::kDanger;
    if (ratio > 0.8)
        return palette::kQuotaAmber;
    return accent;
}

// Without a limit only the used size is shown, since there is nothing to compare it with.
QString QuotaLook::text() const
{
    if (unlimited)
        return humanBytes(used);
    return humanBytes(used) + QStringLiteral(" / ") + humanBytes(limit);
}

// Each row holds the folder path, the icon name and the string key of the label, drawn in this
// order. The path must match the keys of the counts and the current folder exactly, and it is what
// `pick` passes on.
const QList<FolderDrawer::BuiltIn> &FolderDrawer::builtIns()
{
    static const QList<BuiltIn> all = {{"INBOX", "inbox", "folder_inbox"},
                                       {"INBOX.Sent", "send", "folder_sent"},
                                       {"INBOX.Drafts", "file", "folder_drafts"},
                                       {"INBOX.spam", "alert", "folder_spam"},
                                       {"INBOX.Trash", "trash", "folder_trash"}};
    return all;
}

// Shows the drawer at once from the arguments, then loads in the background. Until the first
// answer the user folders are empty and the storage box is absent.
FolderDrawer::FolderDrawer(bool embedded, QString current, std::map<QString, FolderCount> counts,
                           OnPick onPick, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), m_embedded(embedded), m_current(std::move(current)),
      m_counts(std::move(counts)), m_onPick(std::move(onPick)), m_onChanged(std::move(onChanged))
{
    setObjectName(embedded ? QStringLiteral("velmail-drawer-side")
                           : QStringLiteral("velmail-drawer"));
    // As a side panel the width is left to the surrounding layout.
    if (!embedded)
        setFixedWidth(kWidth);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    rebuild();
    kDetach(load(), QStringLiteral("loading the mail folders"));
}

// An unchanged path returns early, which spares a rebuild of the whole content.
void FolderDrawer::setCurrent(const QString &current)
{
    if (current == m_current)
        return;
    m_current = current;
    rebuild();
}

// Rebuilds even when the counts are equal. User folders are not affected, as they carry their own
// unread numbers from `load`.
void FolderDrawer::setCounts(const std::map<QString, FolderCount> &counts)
{
    m_counts = counts;
    rebuild();
}

// Reads folders first and the quota second, each in its own try block, so a failure of the folders
// does not stop the quota from being asked. The drawer can be destroyed during either wait, so
// members are touched only after `self` is checked.
QCoro::Task<void> FolderDrawer::load()
{
    QPointer<FolderDrawer> self(this);
    MailApi api;
    try {
        QCoro::Task<FoldersResult> reading = api.folders();
        FoldersResult folders = co_await std::move(reading);
        if (!self)
            co_return;
        m_tags = std::move(folders.folders);
        rebuild();
    } catch (...) {
        // The folders stay as they were.
    }
    // Also reached after a failed folder read, where the drawer may have gone during the wait.
    if (!self)
        co_return;
    try {
        QCoro::Task<kjson::Object> asking = api.quota();
        const kjson::Object answer = co_await std::move(asking);
        if (!self)
            co_return;
        const kjson::Object *quota = kjson::obj(kjson::at(answer, "quota"));
        // An answer without a quota object removes the box, unlike a failed request, which keeps
        // it.
        m_quota = quota ? std::optional<kjson::Object>(*quota) : std::nullopt;
        rebuild();
    } catch (...) {
        // The box stays as it was.
    }
}

void FolderDrawer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().card);
}

// Replaces the whole content, including the scroll area, so the list starts at its top again. It
// must not be called before `m_column` exists.
void FolderDrawer::rebuild()
{
    if (m_body) {
        // Out of the drawer at once (a tile of it may be running its tap now).
        m_body->hide();
        // Losing the parent also takes the body out of the layout. The deletion waits for the
        // event loop, so a tile whose tap led here can still return from its handler.
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    const Tokens tokens = currentTokens();
    const L l = L::app();
    const std::optional<Me> &me = AppState::instance().me();
    auto *body = new QWidget(this);
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The old body is deleted later and can outlive the drawer for a moment, so the taps hold a
    // guarded pointer rather than `this`.
    QPointer<FolderDrawer> self(this);

    // The brand line belongs to the overlay; the side panel starts directly with the list.
    if (!m_embedded) {
        auto *head = new QWidget(body);
        auto *row = new QHBoxLayout(head);
        row->setContentsMargins(20, 18, 20, 12);
        row->setSpacing(8);
        auto *mark = new QLabel(head);
        mark->setPixmap(icon(QStringLiteral("mail"), tokens.accent).pixmap(24, 24));
        mark->setFixedSize(30, 30);
        mark->setAlignment(Qt::AlignCenter);
        row->addWidget(mark);
        const Brand &brand = AppState::instance().brand();
        // Makes one half of the name. Both halves sit in a row without spacing, so they read as
        // one word in two colours.
        const auto wordmark = [&](const QString &text, const QColor &color) {
            auto *part = new QLabel(text, head);
            part->setTextFormat(Qt::PlainText);
            QFont font = part->font();
            font.setPixelSize(mail_type::kFolderDrawerPx);
            font.setWeight(QFont::DemiBold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
            part->setFont(font);
            QPalette palette = part->palette();
            palette.setColor(QPalette::WindowText, color);
            part->setPalette(palette);
            return part;
        };
        auto *words = new QHBoxLayout;
        words->setSpacing(0);
        words->addWidget(wordmark(brand.name, tokens.ink));
        words->addWidget(wordmark(brand.nameAccent, tokens.accent));
        row->addLayout(words);
        row->addStretch(1);
        outer->addWidget(head);
    }

    auto *scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);

    // With a single account there is nothing to switch to, so neither the rows nor their divider
    // are built.
    if (me && me->accounts.size() > 1) {
        for (const QString &address : me->accounts) {
            Tile::Look look;
            look.label = address;
            QString color;
            // Identities and read-only accounts are looked up by the lower-case address, while the
            // label keeps the spelling it came with. Without an identity `color` stays empty.
            const auto identity = me->accountIdentities.find(address.toLower());
            if (identity != me->accountIdentities.end())
                color = kjson::str(kjson::at(identity->second, "color"));
            look.bar = mailIdentityColor(address, color);
            look.current = address.toLower() == me->activeAccount.toLower();
            look.readOnly = me->readOnlyAccounts.contains(address.toLower());
            auto *tile = new Tile(
                look,
                [self, address] {
                    if (self)
                        kDetach(self->switchTo(address), QStringLiteral("switching the account"));
                },
                list);
            tile->setObjectName(QStringLiteral("velmail-drawer-account-") + address);
            // While a switch runs, `switchTo` rebuilds with the flag set, so the account rows take
            // no taps.
            tile->setEnabledTap(!m_switching);
            column->addWidget(tile);
        }
        column->addWidget(folder_drawer_detail::divider(list));
    }

    for (const BuiltIn &folder : builtIns()) {
        const QString path = QString::fromLatin1(folder.path);
        const QString label = l.t(QString::fromLatin1(folder.label));
        Tile::Look look;
        look.label = label;
        look.iconName = QString::fromLatin1(folder.icon);
        look.selected = m_current == path;
        const auto count = m_counts.find(path);
        // A folder missing from the counts is treated as 0 and shows no number.
        look.count = count != m_counts.end() ? count->second.unread : 0;
        look.countPixels = 12; // 12.5 px, rounded down
        auto *tile = new Tile(
            look,
            [self, path, label] {
                if (self)
                    self->pick(path, label);
            },
            list);
        tile->setObjectName(QStringLiteral("velmail-drawer-folder-") + path);
        column->addWidget(tile);
    }
    {
        Tile::Look look;
        look.label = l.t(QStringLiteral("folder_scheduled"));
        look.iconName = QStringLiteral("clock");
        // Scheduled mail opens a page of its own instead of picking a folder, so this row has no
        // count and is not marked as selected.
        auto *tile = new Tile(
            look,
            [self] {
                if (self)
                    self->open(QStringLiteral("velmail::ScheduledScreen"), false);
            },
            list);
        tile->setObjectName(QStringLiteral("velmail-drawer-scheduled"));
        column->addWidget(tile);
    }
    column->addWidget(folder_drawer_detail::divider(list));

    auto *heading = new QWidget(list);
    auto *headRow = new QHBoxLayout(heading);
    headRow->setContentsMargins(18, 4, 8, 4);
    auto *headText = new QLabel(l.t(QStringLiteral("tags_head")).toUpper(), heading);
    headText->setTextFormat(Qt::PlainText);
    QFont headFont = headText->font();
    headFont.setPixelSize(mail_type::kFolderDrawerHeadPx);
    headFont.setWeight(QFont::DemiBold);
    headFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    headText->setFont(headFont);
    QPalette mutedPalette = headText->palette();
    mutedPalette.setColor(QPalette::WindowText, tokens.muted);
    headText->setPalette(mutedPalette);
    headRow->addWidget(headText, 1);
    auto *manage = new QToolButton(heading);
    manage->setObjectName(QStringLiteral("velmail-drawer-manage"));
    manage->setAutoRaise(true);
    manage->setIcon(icon(QStringLiteral("plus"), tokens.muted));
    manage->setIconSize(QSize(18, 18));
    manage->setFixedSize(36, 36);
    // A tooltip that looks like HTML would be shown as rich text, so the translated text is
    // escaped.
    manage->setToolTip(l.t(QStringLiteral("tags_head")).toHtmlEscaped());
    // Asks for a reload afterwards, because the user folders may have changed on that page.
    connect(manage, &QToolButton::clicked, this, [self] {
        if (self)
            self->open(QStringLiteral("velmail::FoldersScreen"), true);
    });
    headRow->addWidget(manage);
    column->addWidget(heading);

    // Also shown before the first folder answer arrives, as the list starts empty.
    if (m_tags.isEmpty()) {
        auto *none = new QLabel(l.t(QStringLiteral("empty_none")), list);
        none->setObjectName(QStringLiteral("velmail-drawer-tags-none"));
        none->setTextFormat(Qt::PlainText);
        QFont font = none->font();
        font.setPixelSize(mail_type::kFolderDrawerPx2);
        none->setFont(font);
        none->setPalette(mutedPalette);
        none->setContentsMargins(18, 4, 18, 8);
        column->addWidget(none);
    }
    for (const MailFolder &folder : m_tags) {
        Tile::Look look;
        look.label = folder.name;
        // A colour that can't be read falls back to the accent, so the square is still drawn.
        look.square = hexColor(folder.color).value_or(tokens.accent);
        // 14 px per level: depth 2 gives 28, and depth 50 is held at 20 levels, or 280 px.
        // Clamping happens before the cast, so a huge or negative depth can't yield a wild indent.
        look.indent = int(std::clamp<qint64>(folder.depth, 0, 20)) * 14;
        look.count = folder.unread;
        look.selected = m_current == folder.path;
        const QString path = folder.path;
        const QString name = folder.name;
        auto *tile = new Tile(
            look,
            [self, path, name] {
                if (self)
                    self->pick(path, name);
            },
            list);
        tile->setObjectName(QStringLiteral("velmail-drawer-tag-") + path);
        column->addWidget(tile);
    }
    column->addWidget(folder_drawer_detail::divider(list));

    // The `const char *` fields point to string literals; the label is a `QString` because it is
    // translated or comes from the account.
    struct Link {
        const char *icon;
        QString label;
        const char *screen;
        const char *key;
    };
    QList<Link> links = {{"users", l.t(QStringLiteral("ct_title")), "velmail::ContactsScreen",
                          "velmail-drawer-contacts"},
                         {"calendar", l.t(QStringLiteral("cal_title")), "velmail::CalendarScreen",
                          "velmail-drawer-calendar"}};
    // The assistant's row depends on the account's chat setting and uses its own name when there
    // is one.
    if (me && me->chatEnabled)
        links.append({"robot",
                      me->assistantName.isEmpty() ? QStringLiteral("AI") : me->assistantName,
                      "velmail::AssistantScreen", "velmail-drawer-assistant"});
    for (const Link &link : links) {
        Tile::Look look;
        look.label = link.label;
        look.iconName = QString::fromLatin1(link.icon);
        const QString screen = QString::fromLatin1(link.screen);
        auto *tile = new Tile(
            look,
            [self, screen] {
                if (self)
                    self->open(screen, false);
            },
            list);
        tile->setObjectName(QString::fromLatin1(link.key));
        column->addWidget(tile);
    }
    column->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll, 1);
    // Sits below the scroll area, not in it, so it stays visible while the list scrolls.
    if (m_quota)
        outer->addWidget(new folder_drawer_detail::QuotaBox(QuotaLook::of(*m_quota), body));
    // Remembered so that the next rebuild can take this body out.
    m_body = body;
    m_column->addWidget(body);
}

// Does nothing as a side panel, so the callers can use it in both forms without asking.
void FolderDrawer::closeDrawer()
{
    if (!m_embedded)
        KOverlayHost::close(this, std::nullopt);
}

// Closes first and reports the choice after, from a copy, because the close may take the drawer
// and its members with it.
void FolderDrawer::pick(const QString &path, const QString &name)
{
    const OnPick onPick = m_onPick;
    closeDrawer();
    if (onPick)
        onPick(path, name);
}

// Starts the page without waiting, so a tap handler returns at once.
void FolderDrawer::open(const QString &className, bool reloadAfter)
{
    kDetach(openAndWait(className, reloadAfter), QStringLiteral("opening a mail page"));
}

// Pushes a page and, if asked, refreshes once it has closed. The class name is taken by value
// because the coroutine outlives the call that started it.
QCoro::Task<void> FolderDrawer::openAndWait(QString className, bool reloadAfter)
{
    QPointer<FolderDrawer> self(this);
    // Found before the drawer closes, since the search starts from the anchor or, without one,
    // from the drawer itself.
    QPointer<KNavigator> navigator = KNavigator::of(m_anchor ? m_anchor.data() : this);
    const std::function<void()> onChanged = m_onChanged;
    closeDrawer();
    if (!navigator)
        co_return;
    try {
        QCoro::Task<QVariant> showing = navigator->push(KScreenRegistry::make(className));
        co_await std::move(showing);
        if (!reloadAfter)
            co_return;
        // An overlay is usually gone by now, and then only the callback runs; a side panel reloads
        // itself first.
        if (self) {
            QCoro::Task<void> loading = self->load();
            co_await std::move(loading);
        }
        if (onChanged)
            onChanged();
    } catch (...) {
        // The page closed; nothing to reload.
    }
}

// Changes the active account on the service, refreshes the user data, then moves the owner to the
// inbox and reloads. The address is a copy, because the rebuild below gives up the tile that
// passed it.
QCoro::Task<void> FolderDrawer::switchTo(QString address)
{
    const std::optional<Me> &me = AppState::instance().me();
    // A second tap during a running switch, or one on the active address, ends here before
    // anything changes.
    if (m_switching || (me && address == me->activeAccount))
        co_return;
    QPointer<FolderDrawer> self(this);
    m_switching = true;
    rebuild();
    try {
        MailApi api;
        QCoro::Task<kjson::Object> switching = api.switchAccount(address);
        co_await std::move(switching);
        // Must finish before the callbacks and the reload, so that they see the new account in the
        // app state.
        QCoro::Task<std::optional<Me>> refreshing = AppState::instance().refreshMe();
        co_await std::move(refreshing);
        if (!self)
            co_return;
        // Copied before the close, for the same reason as in `pick`.
        const OnPick onPick = m_onPick;
        const std::function<void()> onChanged = m_onChanged;
        closeDrawer();
        // Goes to the inbox, as the folder shown before belongs to the account just left and may
        // not exist in the new one.
        if (onPick)
            onPick(QStringLiteral("INBOX"), L::app().t(QStringLiteral("folder_inbox")));
        if (onChanged)
            onChanged();
        // The callbacks run foreign code that can destroy the drawer, so it is checked again
        // before the reload.
        if (!self)
            co_return;
        QCoro::Task<void> loading = load();
        co_await std::move(loading);
    } catch (...) {
        // The message needs a living widget; if the drawer is gone, the failure is dropped.
        if (self)
            toast(self, errText(std::current_exception()), true);
    }
    if (!self)
        co_return;
    // Reached after success and failure alike. The rebuilds inside `load` still ran with the flag
    // set, so this last one is what makes the account rows tappable again.
    m_switching = false;
    rebuild();
}

} // namespace velmail
