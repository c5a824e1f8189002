/*
 * Shows the worker's personal tiles as a card, first from a page kept in memory and then from the
 * server. The constructor draws the kept page when its owner string matches the present one, and
 * starts a load in the background. The answer replaces both the kept page and the card. All blocks
 * share one static cache, so a block created later can start with what an earlier one fetched. A
 * failed load leaves card and cache as they were.
 */
#include "dadi/dadi_home_block.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "core/workspace.h"
#include "dadi/dadi_blocks.h"
#include "dadi/dadi_type.h"
#include "dadi/model/endpoints.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

/// The last hub page a home block received and whose it was.
struct DadiHomeCache {
    // The homeOwner() string at the time the page arrived, compared before the page is shown
    // again.
    QString owner;
    std::optional<area::dadi::DadiHomePage> page;
};

DadiHomeCache &homeCache()
{
    static DadiHomeCache cache;
    return cache;
}

/// Workspace key, host, user id and language: a kept page is shown only to its own owner.
QString homeOwner()
{
    const KSession &session = KSession::instance();
    return QStringList{KWorkspaceStore::instance().current().key(), QUrl(KConfig::baseUrl()).host(),
                       kjson::str(kjson::at(session.user(), "id")), session.lang()}
        .join(QLatin1Char('|'));
}

} // namespace

void DadiHomeBlock::clearCache()
{
    homeCache() = {};
}

DadiHomeBlock::DadiHomeBlock(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DadiHomeBlock"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
    // Without a token nobody is signed in, so the kept page is dropped before it could be drawn
    // below.
    if (!KSession::instance().token() || KSession::instance().token()->isEmpty())
        clearCache();
    const DadiHomeCache &cache = homeCache();
    if (cache.page && cache.owner == homeOwner())
        show(*cache.page);
    kDetach(load(), QStringLiteral("loading the floor tiles"));
}

QCoro::Task<void> DadiHomeBlock::load()
{
    QPointer<DadiHomeBlock> guard(this);
    try {
        QCoro::Task<kjson::Object> request =
            KApi::instance().get(area::dadi::endpoints::kDadiPage.url());
        const kjson::Object answer = co_await std::move(request);
        area::dadi::DadiHomePage page = area::dadi::DadiHomePage::fromJson(answer);
        // Stored before the guard is checked: a block destroyed during the request still leaves
        // its answer for the next one.
        homeCache() = {homeOwner(), page};
        if (guard)
            guard->show(std::move(page));
    } catch (...) {
        // The block keeps what it shows; failures never show here.
    }
}

void DadiHomeBlock::show(area::dadi::DadiHomePage page)
{
    m_page = std::move(page);
    // At most one card sits in the layout. takeAt() hands over the layout item, and deleting that
    // does not delete its widget, so the two go separately.
    if (QLayoutItem *old = layout()->takeAt(0)) {
        if (old->widget())
            old->widget()->deleteLater();
        delete old;
    }
    const QList<area::dadi::DadiShortcut> &me = m_page->me;
    if (me.isEmpty()) {
        // The old card is already taken out here, so an answer without tiles also clears a kept
        // page that had some. setVisible() is used because show(page) hides QWidget::show() inside
        // this class.
        setVisible(false);
        return;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(new KFaIcon(QStringLiteral("fas fa-bolt"), 15, KRole::kAttention));
    auto *title = new QLabel(QStringLiteral("Dadi · ") + m_page->meLabel);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("dadi_home_block_title"));
    QFont font = title->font();
    font.setPixelSize(dadi_type::kShowPx);
    font.setWeight(QFont::ExtraBold);
    title->setFont(font);
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addWidget(new DadiMeGrid(me, true));
    auto *open =
        new QPushButton(KIcons::of(QStringLiteral("fas fa-table-cells-large"), KRole::kAccent),
                        S::t(QStringLiteral("dadi_open")));
    open->setObjectName(QStringLiteral("dadi_home_block_open"));
    open->setFlat(true);
    open->setCursor(Qt::PointingHandCursor);
    connect(open, &QPushButton::clicked, this, [] {
        kDetach(KNav::instance().open(QStringLiteral("dadi")), QStringLiteral("opening Dadi"));
    });
    column->addWidget(open, 0, Qt::AlignLeft);
    layout()->addWidget(new KCard(content));
    setVisible(true);
}
