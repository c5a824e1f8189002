#pragma once

#include <QWidget>

#include <memory>

class SalesDesignTvView;
class VaduSource;

/// The sales-and-design board for QA runs, until the TV host screen shows it: the board over a
/// source that calls the workspace's sales-and-design endpoint. Owned by
/// its navigator; UI thread.
class SalesDesignCheckPage final : public QWidget {
    Q_OBJECT
public:
    /// `lang`: the board's language ("pt", "jp", "en", "tl"); empty takes the session's.
    explicit SalesDesignCheckPage(QString lang = {}, QWidget *parent = nullptr);
    ~SalesDesignCheckPage() override;

    [[nodiscard]] SalesDesignTvView *view() const { return m_view; }

private:
    std::unique_ptr<VaduSource> m_source;
    SalesDesignTvView *m_view;
};
