#pragma once

#include "core/json.h"
#include "screens/sales/model/saas_area_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <optional>

/// The hosted-service area ("saas_area"): the overview of the software services the company
/// sells by subscription, as `SaasOverviewPanel` draws the page's `overview`. The app bar shows
/// the page's `title` (the shared "saas_area_title" before a page or without one).
///
/// Loads run on the screen's tickets, so only the newest answer shows; any failed load shows the
/// failed-load pane with its retry in place of the page. Pulling down loads again. The panel is
/// built again for every page and every change of the text scale. Nothing is posted or stored.
/// Owned by its navigator page; UI thread.
class SaasAreaScreen final : public KScreen {
    Q_OBJECT
public:
    explicit SaasAreaScreen(QWidget *parent = nullptr);
    ~SaasAreaScreen() override;

    [[nodiscard]] const std::optional<SaasAreaPage> &page() const { return m_page; }
    [[nodiscard]] QString titleText() const;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();

    std::optional<SaasAreaPage> m_page;
    KScreenFrame m_frame;
};
