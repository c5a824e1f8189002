#pragma once

#include "core/json.h"
#include "screens/requests/model/request_hub_page.h"
#include "screens/requests/requests.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QString>

#include <optional>

/// The starting page of a member of staff's requests, as the server's request hub page lays it
/// out: a head card (with the approvals button when the server sends one) and sections of
/// cards that lead to the request form, the history, any route or a web page.
///
/// Loads supersede each other; a failed first load shows the failed-load pane, a failed reload
/// leaves the page as it was and says nothing. Owned by its navigator page; UI thread.
class RequestHubScreen final : public KScreen {
    Q_OBJECT
public:
    explicit RequestHubScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<RequestHubPage> &page() const { return m_page; }
    [[nodiscard]] QString title() const;

    /// Columns of a section `width` pixels wide: floor((width + 10) / 250), between 1 and 12.
    [[nodiscard]] static int columnsFor(int width);
    /// Width of one card of a section `width` pixels wide (cards are 10 apart).
    [[nodiscard]] static double cardWidth(int width);

    /// Follows a destination of a card or of the approvals button.
    static QCoro::Task<void> open(RequestHubDestination go);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *head();
    QWidget *section(const RequestHubSection &section);
    QWidget *card(const RequestHubCard &card);
    [[nodiscard]] int margin() const;

    std::optional<RequestHubPage> m_page;
    KScreenFrame m_frame;
    int m_margin = 0;
};
