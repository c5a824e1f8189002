#pragma once

// The readers, the link opener and the page screen the organisation area's server-composed
// pages share (the readers in model/, the rest in masters_screen.cpp).

#include "core/api.h"
#include "core/config.h"
#include "core/json.h"
#include "l10n/s.h"
#include "screens/organisation/model/org_common.h"
#include "ui/kit/chips.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// The readers the organisation pages share.
namespace orgpage {
/// Opens `destination` through `KNav::open`; the route "none" opens nothing.
void open(const OrgDestination &destination);
/// The counter chips of a list page's `stats` (label, value — "0" when empty — and the colour
/// `colourOf` gives the stat's `key`).
[[nodiscard]] QList<KStat>
statChips(const kjson::Object &holder,
          const std::function<std::optional<QColor>(const QString &)> &colourOf);
/// The counter chips of `stats` already read.
[[nodiscard]] QList<KStat>
statChips(const QList<OrgStat> &stats,
          const std::function<std::optional<QColor>(const QString &)> &colourOf);
} // namespace orgpage

/// The frame and signal of `OrgPageScreen`, apart from its page type (signals need a class
/// that is no template).
class OrgPageScreenBase : public KScreen {
    Q_OBJECT
Q_SIGNALS:
    /// A page came and is drawn.
    void pageShown();

protected:
    /// Names the screen `name` and lays it out in the frame `key` (its loading view
    /// "<key>-loading"); any failed load shows the failed-load pane in place of the page.
    OrgPageScreenBase(const QString &name, const QString &key, QWidget *parent);

    KScreenFrame m_frame;
};

/// A screen of the organisation area over one page the server composes (a dashboard, the
/// master data index): its load reads the answer of `endpoint` (no query) into `Page` where it
/// arrives (`Page::fromJson`; a malformed answer fails the load), draws it (`render`) and says
/// `pageShown`; its title is the page's `title`, or the text `titleKey` before the first page.
/// Loads take `KScreen`'s tickets (only the newest answer shows). Derived screens draw the
/// loading state in `render` while there is no page and call it once from their constructor.
/// UI thread.
template <typename Page>
class OrgPageScreen : public OrgPageScreenBase {
public:
    [[nodiscard]] const std::optional<Page> &page() const { return m_page; }
    [[nodiscard]] QString title() const { return m_page ? m_page->title : S::t(m_titleKey); }

protected:
    OrgPageScreen(const QString &name, const QString &key, const KConfig::Endpoint &endpoint,
                  QString titleKey, QWidget *parent)
        : OrgPageScreenBase(name, key, parent), m_endpoint(endpoint),
          m_titleKey(std::move(titleKey))
    {
    }

    QCoro::Task<void> load(KLoadTicket ticket) override
    {
        QCoro::Task<kjson::Object> pending = KApi::instance().get(m_endpoint.url());
        const kjson::Object answer = co_await std::move(pending);
        if (!ticket)
            co_return;
        m_page = Page::fromJson(answer);
        render();
        Q_EMIT pageShown();
    }
    virtual void render() = 0;

    std::optional<Page> m_page;

private:
    KConfig::Endpoint m_endpoint;
    QString m_titleKey;
};
