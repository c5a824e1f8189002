#pragma once

#include "kits/tv_presentation/staff_board.h"
#include "kits/tv_presentation/v2_view.h"

#include <memory>

/// The team map view: the staff location page (the team location page of the host's
/// `TeamMapSource`) as a V2 view whose page is the staff block: a header with the page's title
/// over the staff map of the selected department (`dept`, "" for all). The source's "team_map"
/// nudges start a change check. The source belongs to the host and outlives the view. UI thread.
class TeamMapView final : public V2View {
    Q_OBJECT
public:
    TeamMapView(TeamMapSource *source, QString lang, VaduHost host, QString dept,
                QWidget *parent = nullptr);
    ~TeamMapView() override;

    [[nodiscard]] StaffBoard &board() { return *m_board; }
    [[nodiscard]] const QString &dept() const { return m_dept; }

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;

private:
    class Bridge;

    std::unique_ptr<Bridge> m_bridge;
    QString m_dept;
    std::unique_ptr<StaffBoardViewHost> m_host;
    std::unique_ptr<StaffBoard> m_board;
};
