#pragma once

#include "core/json.h"
#include "screens/organisation/model/masters_page.h"
#include "screens/organisation/organisation_page.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QIcon>
#include <QPointer>

#include <optional>

class KAppBar;
class KFlowLayout;
class QScrollArea;
class QVBoxLayout;

/// The small rules of the master data index.
namespace masters {
/// Columns of the card grid for a body `width` wide: 4 from 1200, 3 from 900, 2 from 560, else 1.
[[nodiscard]] int columns(int width);
/// The page padding on all four sides: 18 from 900, else 10.
[[nodiscard]] int padding(int width);
/// The width of each card when `inner` pixels are shared by `columns` cards 12 apart.
[[nodiscard]] double cardWidth(int inner, int columns);
/// The tone at `position` (eleven tones in turn).
[[nodiscard]] QColor tone(qsizetype position);
} // namespace masters

/// One master list: a white card with a stripe in its tone, the icon badge, the title, the
/// native (chevron) or web (open-in-new) mark, up to three lines of description and the record
/// count with its word. The whole card is tappable. Painted; owned by its grid; UI thread.
class MastersCard final : public KTappable {
    Q_OBJECT
public:
    MastersCard(const MastersEntry &card, QColor tone, QWidget *parent = nullptr);

    [[nodiscard]] QColor tone() const { return m_tone; }
    [[nodiscard]] bool isNative() const { return m_native; }
    [[nodiscard]] QString countText() const { return m_count; }
    /// Sets the card's width; its height follows.
    void setCardWidth(int width);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] int heightFor(int width) const;

    QColor m_tone;
    QIcon m_icon;
    QString m_title;
    QString m_description;
    QString m_count;
    QString m_countLabel;
    bool m_native = false;
    int m_width = 280;
};

/// The master data index ("masters"): the hero with the page's metric chips, the quick
/// actions, a grid of tinted cards (one per master list) that open their native screen or web
/// page through `KNav::open`, and the open-on-web button. Everything but the title before the
/// first page is the server's. Read-only.
///
/// An `OrgPageScreen`: a failed load shows the failed-load pane over the page, the app bar
/// keeping the held title. Owned by its navigator page; UI thread.
class MastersScreen final : public OrgPageScreen<MastersPage> {
    Q_OBJECT
public:
    explicit MastersScreen(QWidget *parent = nullptr);

    [[nodiscard]] QList<MastersCard *> cards() const;
    /// The columns and padding in force.
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int padding() const { return m_padding; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render() override;
    void relayout();
    void placeCards();

    QPointer<QVBoxLayout> m_column;
    QPointer<QWidget> m_grid;
    int m_columns = 0;
    int m_padding = 0;
};
