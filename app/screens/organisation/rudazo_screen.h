#pragma once

#include "core/json.h"
#include "screens/organisation/model/rudazo_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class KSearchField;

/// The small rules of the site boxes.
namespace rudazo {
/// A number as shown: whole numbers without decimals (5.0 → "5"), others as usual ("2.5").
[[nodiscard]] QString numberText(double value);
/// Whether `box` passes the status filter (the box's status lower-cased against the option
/// value as given; "all" passes all) and the shortage filter ("only", "without", else all).
[[nodiscard]] bool passes(const RudazoBox &box, const QString &status, const QString &shortage);
/// An item's quantity line: the current quantity, "/" and the expected one when that is above
/// 0, a blank and the unit.
[[nodiscard]] QString quantityText(const RudazoItem &item);
/// A reservation's first line: the start date, " → " and the end date when that differs and
/// is not empty, a blank and the slot.
[[nodiscard]] QString reservationWhen(const RudazoReservation &reservation);
/// A reservation's second line: the title and the responsible person, the empty ones left
/// out, joined by " · ".
[[nodiscard]] QString reservationWho(const RudazoReservation &reservation);
} // namespace rudazo

/// A box's thumbnail: a `size` square on light blue with corners of 11 and a blue box icon;
/// for a trusted web address the photo covers it (the icon square when it cannot load).
/// Relative and foreign addresses load nothing. Owned by its parent; UI thread.
class RudazoThumb final : public QWidget {
    Q_OBJECT
public:
    RudazoThumb(const QString &photoUrl, int size, QWidget *parent = nullptr);
    /// Whether a photo is asked for.
    [[nodiscard]] bool showsPhoto() const { return m_photo; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_photo = false;
};

/// The site boxes ("rudazo" without an id, the module "rudazo"): the page head, the key
/// figures (the shortages tile filters on shortages), the search sent to the server, a status
/// menu and shortage segments that filter on the device, and one card per box with its
/// thumbnail and count chips; a card opens the box's detail. Read-only.
///
/// Loads take `KScreen`'s tickets (the newest search wins). Until boxes are held a load fills
/// the page; afterwards head, figures and filters stay and a spinner takes the rows' place. A
/// failed load shows the failed-load pane and keeps the last answer. Owned by its navigator
/// page; UI thread.
class RudazoScreen final : public KScreen {
    Q_OBJECT
public:
    explicit RudazoScreen(QWidget *parent = nullptr);

    [[nodiscard]] const QList<RudazoBox> &items() const { return m_page.boxes; }
    [[nodiscard]] QString statusFilter() const { return m_status; }
    [[nodiscard]] QString shortageFilter() const { return m_shortage; }
    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    /// The boxes shown, in order.
    [[nodiscard]] QList<RudazoBox> shownBoxes() const;

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    [[nodiscard]] QWidget *boxCard(const RudazoBox &box);

    KScreenFrame m_frame;
    KSearchField *m_search = nullptr;
    RudazoPage m_page;
    QString m_status = QStringLiteral("all");
    QString m_shortage = QStringLiteral("all");
};

/// One site box (`rudazo` with an id): photo, code, name, status and notes, its items with the
/// quantity present against the expected one and what is missing, its reservations, the kiosk
/// hint and the open-on-web button. Read-only.
///
/// Every load fills the page while it runs; a failed load shows the failed-load pane and keeps
/// the box, so the title keeps its code and name. Loads take `KScreen`'s tickets. Owned by its
/// navigator page; UI thread.
class RudazoDetailScreen final : public KScreen {
    Q_OBJECT
public:
    explicit RudazoDetailScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] const std::optional<RudazoBoxPage> &box() const { return m_box; }
    [[nodiscard]] QString title() const;

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    [[nodiscard]] QWidget *itemLine(const RudazoItem &item);

    KScreenFrame m_frame;
    qint64 m_id;
    std::optional<RudazoBoxPage> m_box;
};
