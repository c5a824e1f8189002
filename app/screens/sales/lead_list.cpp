#include "screens/sales/lead_list.h"

#include "screens/sales/lead_kit.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace leadlist {

constexpr int kActionsWidth = 236;
constexpr int kCellGap = 10;
constexpr QColor kViewTone = KTone::kChosen;
constexpr QColor kConvertTone = KTone::kFloorCharcoal;
constexpr QColor kDeleteTone = KTone::kRed600;
constexpr QColor kHeaderText = KTone::kSlate600;

QString textOf(const kjson::Object &lead, const char *key)
{
    return kjson::str(kjson::at(lead, key));
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QWidget *column(QWidget *parent = nullptr)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return box;
}

QVBoxLayout *columnOf(QWidget *box)
{
    return static_cast<QVBoxLayout *>(box->layout());
}

void addBadge(QWidget *box, QWidget *badge)
{
    columnOf(box)->addWidget(badge, 0, Qt::AlignLeft);
}

leadkit::Badge *statusBadge(const kjson::Object &lead)
{
    const QString status = textOf(lead, "status");
    QString icon = QStringLiteral("archive");
    if (status == u"new")
        icon = QStringLiteral("schedule");
    else if (status == u"approved")
        icon = QStringLiteral("check_circle");
    return new leadkit::Badge(textOf(lead, "status_label"), leadkit::statusTone(status), icon);
}

leadkit::Badge *sourceBadge(const kjson::Object &lead, const kjson::Object &page)
{
    if (textOf(lead, "source") == u"site")
        return new leadkit::Badge(
            leadkit::text(page, QStringLiteral("preview_pre_registration_source_site")),
            leadkit::kSiteTone, QStringLiteral("public"));
    return new leadkit::Badge(
        leadkit::text(page, QStringLiteral("preview_pre_registration_source_manual")),
        leadkit::kManualTone, QStringLiteral("edit"));
}

void addMuted(QWidget *box, const char *icon, const QString &text, int maxLines = 2)
{
    columnOf(box)->addWidget(new leadkit::MutedLine(QString::fromLatin1(icon), text, maxLines));
}

QWidget *person(const kjson::Object &lead, const kjson::Object &page, const QString &tab)
{
    QWidget *box = column();
    columnOf(box)->addWidget(
        leadkit::plain(orDash(textOf(lead, "name")), 14, QFont::ExtraBold, KRole::kText));
    if (tab == u"leads")
        addBadge(box, sourceBadge(lead, page));
    if (const QString email = textOf(lead, "email"); !email.isEmpty())
        addMuted(box, "mail_outline", email, 1);
    if (const QString phone = textOf(lead, "phone"); !phone.isEmpty())
        addMuted(box, "phone", phone, 1);
    return box;
}

QWidget *company(const kjson::Object &lead, const QString &tab)
{
    QWidget *box = column();
    columnOf(box)->addWidget(
        leadkit::plain(orDash(textOf(lead, "company_name")), 13, QFont::Bold, KRole::kText));
    addMuted(box, "business", textOf(lead, "company_type_label"), 1);
    if (tab == u"site")
        addMuted(box, "fingerprint", textOf(lead, "id"), 1);
    if (tab == u"leads") {
        if (const QString by = textOf(lead, "created_by_name"); !by.isEmpty())
            addMuted(box, "person", by, 1);
    }
    return box;
}

QWidget *leadColumn(const kjson::Object &lead, const kjson::Object &page)
{
    QWidget *box = column();
    addBadge(box, sourceBadge(lead, page));
    addMuted(box, "calendar_today", textOf(lead, "date"), 1);
    return box;
}

QWidget *needColumn(const kjson::Object &lead, const kjson::Object &page)
{
    QWidget *box = column();
    addMuted(box, "track_changes", orDash(textOf(lead, "needs")));
    if (const QString idea = textOf(lead, "idea"); !idea.isEmpty())
        addMuted(box, "lightbulb", idea);
    if (const QString pain = textOf(lead, "pain"); !pain.isEmpty())
        addMuted(box, "warning_amber", pain);
    if (const qint64 photos = kjson::integer(lead, "project_photos"); photos > 0)
        addMuted(box, "photo_library",
                 leadkit::fmt(
                     leadkit::text(
                         page, QStringLiteral("preview_pre_registration_attachment_count_label")),
                     QString::number(photos)));
    return box;
}

QWidget *visitColumn(const kjson::Object &lead, const kjson::Object &page)
{
    QWidget *box = column();
    const QString mode = textOf(lead, "visit_mode");
    if (mode == u"with_address")
        addMuted(
            box, "location_on",
            leadkit::text(page, QStringLiteral("preview_pre_registration_visit_with_address")));
    else if (mode == u"without_address")
        addMuted(
            box, "my_location",
            leadkit::text(page, QStringLiteral("preview_pre_registration_visit_without_address")));
    if (const QString address = textOf(lead, "visit_address"); !address.isEmpty())
        addMuted(box, "push_pin", address);
    if (const QString delivery = textOf(lead, "expected_delivery"); !delivery.isEmpty())
        addMuted(box, "hourglass_bottom", delivery);
    if (const qint64 photos = kjson::integer(lead, "visit_photos"); photos > 0)
        addMuted(box, "photo_camera",
                 leadkit::fmt(
                     leadkit::text(
                         page, QStringLiteral("preview_pre_registration_attachment_count_label")),
                     QString::number(photos)));
    addBadge(box, statusBadge(lead));
    return box;
}

QWidget *accessColumn(const kjson::Object &lead, const kjson::Object &page)
{
    QWidget *box = column();
    addMuted(box, "visibility", QString::number(kjson::integer(lead, "access_count")), 1);
    addMuted(box, "event_available", orDash(textOf(lead, "last_access_at")), 1);
    addMuted(box, "folder_open",
             leadkit::fmt(leadkit::text(
                              page, QStringLiteral("preview_pre_registration_preview_count_label")),
                          QString::number(kjson::integer(lead, "preview_count"))),
             1);
    return box;
}

// The lead's buttons, wrapping and packed to the right.
QWidget *actions(const kjson::Object &lead, const kjson::Object &page, const QString &tab,
                 const LeadListHooks &hooks)
{
    auto *box = new QWidget;
    auto *flow = new KFlowLayout(box, 6, 6);
    flow->setRightAligned(true);
    const QString id = textOf(lead, "id");
    const QString status = textOf(lead, "status");
    // The leads block holds every lead of the page: read in place, never copied per row.
    const kjson::Object *block = kjson::obj(kjson::at(page, "leads"));
    const bool allowed = block && kjson::isTrue(kjson::at(*block, "can_manage"));
    const auto add = [&](const char *name, const char *icon, const QColor &color,
                         const char *labelKey, bool enabled, std::function<void()> press) {
        auto *button =
            new leadkit::IconButton(QString::fromLatin1(icon), color,
                                    leadkit::text(page, QString::fromLatin1(labelKey)), box);
        button->setObjectName(QStringLiteral("lead_%1_%2").arg(QString::fromLatin1(name), id));
        button->setEnabled(enabled);
        QObject::connect(button, &QAbstractButton::clicked, box, std::move(press));
        button->show();
        flow->addWidget(button);
    };
    add("view", "visibility", kViewTone, "view", true, [hooks, lead] { hooks.open(lead); });
    if (tab == u"site" && status == u"new")
        add("approve", "check", leadkit::kApprovedTone, "preview_pre_registration_action_approve",
            allowed, [hooks, lead] { hooks.act(lead, QStringLiteral("lead_approve")); });
    if (tab != u"archived" && status != u"archived")
        add("archive", "archive", leadkit::kArchivedTone, "archive", allowed,
            [hooks, lead] { hooks.act(lead, QStringLiteral("lead_archive")); });
    if (status == u"archived")
        add("restore", "restore", leadkit::kArchivedTone, "preview_pre_registration_action_restore",
            allowed, [hooks, lead] { hooks.act(lead, QStringLiteral("lead_restore")); });
    add("convert", "shuffle", kConvertTone, "preview_pre_registration_convert_modal_title", true,
        [hooks, lead] { hooks.convert(lead); });
    add("delete", "delete_outline", kDeleteTone, "delete", allowed,
        [hooks, lead] { hooks.act(lead, QStringLiteral("lead_delete")); });
    return box;
}

// The removable chip of the active filter.
class FilterChip final : public KTappable {
public:
    FilterChip(const QString &label, QWidget *parent = nullptr)
        : KTappable(parent), m_label(label),
          m_close(KIcons::named(QStringLiteral("close"), KTone::kChosen))
    {
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(KKitStyle::font(12, QFont::DemiBold));
        return {12 + metrics.horizontalAdvance(m_label) + 6 + 14 + 10, 28};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(KKitStyle::withAlpha(KTone::kChosen, 0.35), 1));
        p.setBrush(KKitStyle::withAlpha(KTone::kChosen, 0.08));
        p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
        const QFont font = KKitStyle::font(12, QFont::DemiBold);
        p.setFont(font);
        p.setPen(KTone::kChosen);
        const int room = std::max(0, width() - 12 - 6 - 14 - 10);
        p.drawText(QRect(12, 0, room, height()), Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(m_label, Qt::ElideRight, room));
        KKitStyle::paintIcon(p, QRectF(width() - 10 - 14, (height() - 14) / 2.0, 14, 14), m_close,
                             KTone::kChosen);
        paintFeedback(p);
    }
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        return path;
    }

private:
    QString m_label;
    QIcon m_close;
};

QStringList headerKeys(const QString &tab)
{
    QStringList keys{QStringLiteral("preview_pre_registration_person"),
                     QStringLiteral("client_company_name"),
                     QStringLiteral("preview_pre_registration_lead_column")};
    if (tab == u"site")
        keys << QStringLiteral("preview_pre_registration_access") << QStringLiteral("status");
    else if (tab == u"archived")
        keys << QStringLiteral("preview_pre_registration_archived_time_column");
    else
        keys << QStringLiteral("preview_pre_registration_need_snapshot")
             << QStringLiteral("preview_pre_registration_visit_snapshot");
    return keys;
}

QWidget *tableHeader(const kjson::Object &page, const QString &tab)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("leads_table_header"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, KRole::kSurfaceSubtle);
    header->setPalette(palette);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(kCellGap);
    for (const QString &key : headerKeys(tab))
        row->addWidget(leadkit::plain(leadkit::text(page, key), 12, QFont::Bold, kHeaderText), 1);
    QLabel *actionsLabel = leadkit::plain(leadkit::text(page, QStringLiteral("actions")), 12,
                                          QFont::Bold, kHeaderText);
    actionsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actionsLabel->setFixedWidth(kActionsWidth);
    row->addWidget(actionsLabel);
    return header;
}

} // namespace leadlist

// ---- one row

LeadRow::LeadRow(const kjson::Object &lead, const kjson::Object &page, const QString &tab,
                 bool wide, const LeadListHooks &hooks, QWidget *parent)
    : KTappable(parent), m_lead(lead), m_status(leadlist::textOf(lead, "status")),
      m_source(leadlist::textOf(lead, "source")), m_search(leadkit::searchText(lead)), m_wide(wide)
{
    setObjectName(QStringLiteral("lead_row_") + leadlist::textOf(lead, "id"));
    setAccessibleName(leadlist::orDash(leadlist::textOf(lead, "name")));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, [this, hooks] { hooks.open(m_lead); });

    if (wide) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(leadlist::kCellGap);
        row->addWidget(leadlist::person(lead, page, tab), 1);
        row->addWidget(leadlist::company(lead, tab), 1);
        row->addWidget(leadlist::leadColumn(lead, page), 1);
        if (tab == u"site") {
            row->addWidget(leadlist::accessColumn(lead, page), 1);
            QWidget *status = leadlist::column();
            leadlist::addBadge(status, leadlist::statusBadge(lead));
            row->addWidget(status, 1);
        } else if (tab == u"archived") {
            QLabel *age = leadkit::plain(leadlist::textOf(lead, "archived_age"), 12, QFont::Normal,
                                         leadkit::kArchivedTone);
            age->setWordWrap(true);
            age->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            row->addWidget(age, 1);
        } else {
            row->addWidget(leadlist::needColumn(lead, page), 1);
            row->addWidget(leadlist::visitColumn(lead, page), 1);
        }
        for (int i = 0; i < row->count(); ++i) {
            if (auto *cell = row->itemAt(i)->widget(); cell && cell->layout())
                static_cast<QVBoxLayout *>(cell->layout())->addStretch(1);
        }
        QWidget *buttons = leadlist::actions(lead, page, tab, hooks);
        buttons->setFixedWidth(leadlist::kActionsWidth);
        row->addWidget(buttons, 0);
        return;
    }

    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(14, 12, 14, 12);
    card->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(leadlist::person(lead, page, tab), 1, Qt::AlignTop);
    top->addWidget(leadlist::statusBadge(lead), 0, Qt::AlignTop | Qt::AlignRight);
    card->addLayout(top);
    card->addWidget(leadlist::company(lead, tab));
    if (tab == u"site") {
        card->addWidget(leadlist::accessColumn(lead, page));
    } else if (tab == u"leads") {
        card->addWidget(leadlist::needColumn(lead, page));
        card->addWidget(leadlist::visitColumn(lead, page));
    } else {
        card->addWidget(new leadkit::MutedLine(QStringLiteral("history"),
                                               leadlist::textOf(lead, "archived_age")));
    }
    card->addWidget(new leadkit::MutedLine(QStringLiteral("calendar_today"),
                                           leadlist::textOf(lead, "date"), 1));
    card->addWidget(leadlist::actions(lead, page, tab, hooks));
}

bool LeadRow::passes(const QString &status, const QString &source, const QString &search) const
{
    return (status == u"all" || m_status == status) && (source.isEmpty() || m_source == source) &&
           (search.isEmpty() || m_search.contains(search));
}

bool LeadRow::hasHeightForWidth() const
{
    return true;
}

int LeadRow::heightForWidth(int width) const
{
    // A layout without a height-for-width child answers -1: its size hint then holds.
    const int height = layout()->totalHeightForWidth(width);
    return height >= 0 ? height : layout()->totalSizeHint().height();
}

QSize LeadRow::sizeHint() const
{
    return layout()->totalSizeHint();
}

QSize LeadRow::minimumSizeHint() const
{
    return layout()->totalMinimumSize();
}

void LeadRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(KRole::kBorder, 1));
    if (m_wide)
        p.drawLine(0, 0, width(), 0);
    else
        p.drawLine(0, height() - 1, width(), height() - 1);
    paintFeedback(p);
}

// ---- the list

LeadList::LeadList(LeadListHooks hooks, QWidget *parent)
    : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("leads_list"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(KTheme::kSpaceM);

    m_resultsLine = new QHBoxLayout;
    m_resultsLine->setSpacing(KTheme::kSpaceS);
    m_count = leadkit::plain(QString(), 12, QFont::Bold, KRole::kTextMuted);
    m_count->setObjectName(QStringLiteral("leads_results"));
    m_resultsLine->addWidget(m_count);
    m_resultsLine->addStretch(1);
    outer->addLayout(m_resultsLine);

    m_card = new KCard(nullptr, QMargins(0, 0, 0, 0));
    m_card->setObjectName(QStringLiteral("leads_card"));
    outer->addWidget(m_card);
    m_empty = nullptr;
}

void LeadList::clearRows()
{
    // The old rows go before the new ones are made: a widget that dies looks through every event
    // still queued, and the new rows queue one each.
    static_cast<KCard *>(m_card)->setChild(nullptr);
    m_rows.clear();
    m_header = nullptr;
    m_rowsColumn = nullptr;
}

void LeadList::setContent(const kjson::Object &page, const QString &tab, bool wide)
{
    clearRows();
    m_page = page;
    m_tab = tab;
    m_wide = wide;
    const char *listKey = tab == u"site" ? "site" : tab == u"archived" ? "archived" : "leads";
    const kjson::Object *block = kjson::obj(kjson::at(page, "leads"));

    auto *content = new QWidget;
    m_rowsColumn = new QVBoxLayout(content);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    if (wide) {
        m_header = leadlist::tableHeader(page, tab);
        m_rowsColumn->addWidget(m_header);
    }
    const QList<kjson::Object> leads = kjson::objects(block ? kjson::at(*block, listKey) : nullptr);
    m_rows.reserve(leads.size());
    for (const kjson::Object &lead : leads) {
        auto *row = new LeadRow(lead, page, tab, wide, m_hooks, content);
        m_rowsColumn->addWidget(row);
        m_rows.append(row);
    }
    static_cast<KCard *>(m_card)->setChild(content);

    QString emptyKey = QStringLiteral("preview_pre_registration_manual_empty");
    if (tab == u"site")
        emptyKey = QStringLiteral("preview_pre_registration_site_empty");
    else if (tab == u"archived")
        emptyKey = QStringLiteral("preview_pre_registration_archived_empty");
    delete m_empty;
    m_empty = new KEmpty(leadkit::text(page, emptyKey),
                         KIcons::named(QStringLiteral("person_search"), KRole::kTextFaint));
    m_empty->setObjectName(QStringLiteral("leads_empty"));
    static_cast<QVBoxLayout *>(layout())->addWidget(m_empty);
}

void LeadList::setFilter(const QString &status, const QString &source, const QString &search)
{
    const QString wanted = search.trimmed().toLower();
    int shown = 0;
    // Only the rows whose visibility changes are touched; the list stays shown, so the rows that
    // stay put keep their children as they are. A row shown inside a shown list lays the list out
    // at once, so the column's layout is switched off while the flags change and laid out once
    // after.
    if (m_rowsColumn)
        m_rowsColumn->setEnabled(false);
    for (LeadRow *row : std::as_const(m_rows)) {
        const bool pass = row->passes(status, source, wanted);
        if (row->isHidden() == pass)
            row->setVisible(pass);
        shown += pass ? 1 : 0;
    }
    if (m_rowsColumn) {
        m_rowsColumn->setEnabled(true);
        m_rowsColumn->activate();
    }
    m_count->setText(
        leadkit::text(m_page, QStringLiteral("preview_pre_registration_results_label")) +
        QStringLiteral(": ") + QString::number(shown));
    m_card->setVisible(shown > 0);
    if (m_empty)
        m_empty->setVisible(shown == 0);

    if (m_chip) {
        m_chip->hide();
        m_chip->deleteLater();
        m_chip = nullptr;
    }
    if (status == u"all" && source.isEmpty())
        return;
    QStringList parts;
    if (status != u"all") {
        QString label = status;
        const kjson::Object *block = kjson::obj(kjson::at(m_page, "leads"));
        for (const kjson::Object &entry :
             kjson::objects(block ? kjson::at(*block, "status_catalog") : nullptr)) {
            if (kjson::str(kjson::at(entry, "key")) == status)
                label = kjson::str(kjson::at(entry, "label"));
        }
        parts.append(label);
    }
    if (source == u"site")
        parts.append(leadkit::text(m_page, QStringLiteral("preview_pre_registration_source_site")));
    else if (source == u"manual")
        parts.append(
            leadkit::text(m_page, QStringLiteral("preview_pre_registration_source_manual")));
    auto *chip = new leadlist::FilterChip(parts.join(QStringLiteral(" · ")));
    chip->setObjectName(QStringLiteral("leads_filter_chip"));
    connect(chip, &QAbstractButton::clicked, this, [this] {
        if (m_hooks.clearFilter)
            m_hooks.clearFilter();
    });
    m_resultsLine->insertWidget(1, chip);
    m_chip = chip;
}

QStringList LeadList::shownIds() const
{
    QStringList ids;
    for (const LeadRow *row : m_rows) {
        if (!row->isHidden())
            ids.append(kjson::str(kjson::at(row->lead(), "id")));
    }
    return ids;
}

QString LeadList::chipLabel() const
{
    const auto *chip = dynamic_cast<const leadlist::FilterChip *>(m_chip.data());
    return chip ? chip->label() : QString();
}
