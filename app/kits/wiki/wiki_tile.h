#pragma once

#include "kits/wiki/model/wiki_records.h"
#include "ui/kit/tappable.h"

class VelmarWiki;
class WikiImage;

/// One topic of a list, painted: the thumbnail (or the tab's icon on a light tint), the tab's
/// label when asked, the title, two lines of the snippet or summary, a chevron. Read out as
/// its title. Owned by its list; UI thread.
class WikiTopicTile final : public KTappable {
    Q_OBJECT
public:
    WikiTopicTile(WikiTopicCard card, QString tabLabel, VelmarWiki *wiki,
                  QWidget *parent = nullptr);

    [[nodiscard]] const WikiTopicCard &card() const { return m_card; }
    [[nodiscard]] WikiImage *thumb() const { return m_thumb; }
    /// The summary line as drawn (the snippet when it has one).
    [[nodiscard]] QString excerpt() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Lines {
        QString tab;
        QStringList title;
        QStringList excerpt;
    };
    [[nodiscard]] Lines linesFor(int width) const;
    [[nodiscard]] int textWidth(int width) const;

    WikiTopicCard m_card;
    QString m_tabLabel;
    WikiImage *m_thumb = nullptr;
};

/// A rounded box holding a painted icon box for `tab` (the placeholder of thumbnails).
[[nodiscard]] QWidget *wikiIconBox(const QString &tab, QWidget *parent = nullptr);
