#pragma once

#include <QWidget>

#include <memory>

class TvV2Source;
class V2View;

/// A V2 television view for QA runs, until the floor views host the frame: a board of the
/// workspace's sample orders and materials (header with the back and language buttons and the
/// clock, paged blocks that rotate, table cells, footer with the live mark and legends) over a
/// source that reads the sample page from the workspace's uploads. Remote keys walk the rows;
/// OK or a tap opens a row's card in the detail modal. Owned by its navigator; UI thread.
class V2CheckPage final : public QWidget {
    Q_OBJECT
public:
    /// `lang`: the view's language ("pt", "jp", "en", "tl"); empty takes the session's.
    explicit V2CheckPage(QString lang = {}, QWidget *parent = nullptr);
    ~V2CheckPage() override;

    [[nodiscard]] V2View *view() const { return m_view; }

private:
    std::unique_ptr<TvV2Source> m_source;
    V2View *m_view;
};
