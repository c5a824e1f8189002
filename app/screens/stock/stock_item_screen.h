#pragma once

#include "screens/stock/model/stock_item_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class KAppBar;
class QVBoxLayout;
class QScrollArea;

/// One stock item as the server's stock page describes it: its photo, a head with its level,
/// balance and minimum, its details and its recent movements, with the actions the server
/// allows: record a movement out or in (`StockMoveSheet`), edit (`StockEditScreen`), show the
/// item's QR code, print its stock cards and open it in the browser. Every text of its own
/// comes from the answer's "labels"; every server text is shown as plain text.
///
/// Every load (the first, retry, F5, after an edit or a movement) runs through
/// `KScreen::reload()`, so a late answer of an older load never replaces a newer one. Once a
/// detail is shown, a failed reload leaves it in place without a word. Owned by its navigator
/// page; UI thread.
class StockItemScreen final : public KScreen {
    Q_OBJECT
public:
    explicit StockItemScreen(qint64 id, QWidget *parent = nullptr);
    ~StockItemScreen() override;

    [[nodiscard]] qint64 itemId() const { return m_id; }
    /// The detail answer shown, if any.
    [[nodiscard]] const std::optional<StockItemPage> &page() const { return m_page; }

    /// The colour an item's level is drawn in: `level_color` as CSS, slate when unreadable.
    [[nodiscard]] static QColor levelColor(const QString &css);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    [[nodiscard]] QWidget *hero();
    [[nodiscard]] QWidget *details() const;
    [[nodiscard]] QWidget *movements() const;
    QCoro::Task<void> move();
    QCoro::Task<void> edit();
    QCoro::Task<void> showQr(QString name, QString url);
    QCoro::Task<void> print(QString type, QString name);

    qint64 m_id;
    std::optional<StockItemPage> m_page;
    KPageFrame m_frame;
};
