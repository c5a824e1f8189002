#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/field_pages_model.h"

#include <QSet>

#include <optional>

namespace area::field_pages {

/// The company's applications for download: one card per application (icon or monogram, name,
/// "version · platform · size", a download button), which opens to show the note, the latest
/// build's file with its date and SHA-256, and the older builds, each downloadable. Downloads
/// open in the browser through `kOpenWeb` (trusted addresses only; anything else does nothing).
/// An opened card stays open across reloads (by position). Opened by the route "downloads" and
/// the web page /modules/developer/downloads. Owned by its navigator page; UI thread.
class DownloadsScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit DownloadsScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<DownloadsPage> &page() const { return m_page; }
    [[nodiscard]] bool isExpanded(int index) const { return m_expanded.contains(index); }
    /// Opens or closes the card at `index`.
    void toggle(int index);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QWidget *appCard(int index, const DownloadApp &app);

    std::optional<DownloadsPage> m_page;
    QSet<int> m_expanded;
};

} // namespace area::field_pages
