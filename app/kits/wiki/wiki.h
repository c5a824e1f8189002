#pragma once

// The face of the help wiki kit: the wiki's main screen (five tabs of topics, search, filters,
// offline and language banners), the topic screen, the picture view they share, the wiki's
// look and the helpers that open its pages. The client, records and texts are the model part
// (kits/wiki/model/).

#include "kits/wiki/model/velmar_wiki.h"
#include "kits/wiki/model/wiki_records.h"
#include "kits/wiki/model/wiki_strings.h"
#include "nav/screen_args.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class KImage;
class KSearchField;
class KTabStrip;
class KTimer;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;

/// Gives a page the wiki's look: every button inside it, made now or later, is at least
/// 48 × 40. Returns `page`. UI thread.
QWidget *wikiThemed(QWidget *page);
/// A wiki page's failed-load pane in the language of `texts`: the error sentence and "retry".
[[nodiscard]] KErrorPane::Options wikiFailurePane(const WikiStrings &texts);

/// A wiki picture: from its file in the wiki's cache when it can, else straight from the
/// network without credentials, else a neutral box with a picture icon (or the placeholder).
/// A cached file that cannot be decoded is removed and not used again; a file is decoded on a
/// worker, at most at the size it can be shown at (`setDecodeBox`). Parameters fixed at
/// construction; UI thread; loading is dropped when the view goes away.
class WikiImage final : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Contain, Cover };
    enum class State { Pending, File, Network, Fallback };

    /// `placeholder` (taken over, may be null) shows while the file is pending and as the
    /// fallback.
    WikiImage(QString src, VelmarWiki *wiki, Fit fit, Qt::Alignment alignment,
              QWidget *placeholder = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QString &src() const { return m_src; }
    [[nodiscard]] KImage *networkImage() const { return m_network; }
    /// The picture's own height for a width (the file's proportions, at most `maxHeight`).
    void setMaxHeight(int maxHeight) { m_maxHeight = maxHeight; }

    /// The most device pixels a side of a picture is decoded at, whatever a view asks.
    static constexpr int kDecodeCap = 4096;
    /// The most pixels a picture file may claim: past them nothing is decoded (a file of a
    /// hundred kilobytes may claim a canvas of gigabytes).
    static constexpr qint64 kMaxSourcePixels = 100'000'000;
    /// The box (logical pixels) the picture is decoded to fit, times the device pixel ratio and
    /// at most `kDecodeCap` a side: by default the page's width on both sides, or that width by
    /// `maxHeight` when one is set; a zoom view asks for more. Set both before the widget's
    /// first turn of the event loop (the file is decoded after it, on a worker).
    void setDecodeBox(QSize box) { m_decodeBox = box; }
    /// The picture decoded from its file (null unless `state` is File).
    [[nodiscard]] const QImage &picture() const { return m_picture; }
    /// The picture in `device` turned as the file says and scaled down to fit `box` (device
    /// pixels) when larger; null for what is no picture or claims more than `kMaxSourcePixels`.
    /// Any thread.
    [[nodiscard]] static QImage decode(QIODevice *device, QSize box);

    /// A press and release on the picture emits `tapped` (the zoom view opens).
    void setTappable(bool tappable);

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void settled();
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> start();
    void showNetwork();
    void setState(State state);

    QString m_src;
    QPointer<VelmarWiki> m_wiki;
    Fit m_fit;
    Qt::Alignment m_alignment;
    QPointer<QWidget> m_placeholder;
    KImage *m_network = nullptr;
    QImage m_picture;
    State m_state = State::Pending;
    int m_maxHeight = 0;
    QSize m_decodeBox;
    bool m_tappable = false;
};

/// The help wiki's main screen: the tabs "start", "screens", "faq", "problems" and "news" with
/// their counts, the search field (server search, else on-device), filter menus by app screen,
/// role and platform, the offline and language-fallback banners and the last sync time. A
/// `KScreen` (F5 / Ctrl+R and the pull reload; no answer at all shows the failed-load pane with
/// the wiki's own texts). UI thread.
class VelmarWikiScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 820;
    static constexpr std::chrono::milliseconds kTypingPause{350};

    /// `tab` none: "start", and the first tab with topics when "start" has none.
    VelmarWikiScreen(VelmarWiki *wiki, std::optional<QString> tab, QWidget *parent = nullptr);
    ~VelmarWikiScreen() override;

    [[nodiscard]] static const QStringList &tabs();
    [[nodiscard]] QString currentTab() const { return m_tab; }
    void setTab(const QString &tab);
    [[nodiscard]] const std::optional<WikiIndex> &index() const { return m_index; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] const std::optional<QList<WikiTopicCard>> &results() const { return m_results; }
    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    [[nodiscard]] QString screenFilter() const { return m_screenFilter; }
    [[nodiscard]] QString roleFilter() const { return m_roleFilter; }
    [[nodiscard]] QString platformFilter() const { return m_platformFilter; }
    /// Sets one filter ("screen", "role" or "platform") as its menu does.
    void setFilter(const QString &which, const QString &value);
    void clearFilters();

Q_SIGNALS:
    /// The content was built again (a load, a tab, a filter, a search).
    void rebuilt();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;

private:
    QCoro::Task<void> runSearch();
    void typed(const QString &text);
    void rebuild();
    void rebuildHeader();
    [[nodiscard]] QWidget *body();
    [[nodiscard]] QWidget *tabList(const QString &tab);
    [[nodiscard]] QWidget *newsList();
    [[nodiscard]] QWidget *resultList(const QList<WikiTopicCard> &cards);
    [[nodiscard]] QWidget *filterMenu(const QString &which, const QString &label,
                                      const QString &value,
                                      const QList<std::pair<QString, QString>> &options);
    [[nodiscard]] QWidget *tile(const WikiTopicCard &card, bool showTab);
    [[nodiscard]] WikiStrings texts() const;

    QPointer<VelmarWiki> m_wiki;
    bool m_tabGiven = false;
    QString m_tab;
    KScreenFrame m_frame;
    KTabStrip *m_tabStrip = nullptr;
    QStringList m_tabShape;
    KSearchField *m_search = nullptr;
    QWidget *m_filters = nullptr;
    QHBoxLayout *m_filtersLayout = nullptr;
    QWidget *m_offlineBanner = nullptr;
    QWidget *m_fallbackBanner = nullptr;
    QLabel *m_synced = nullptr;
    KTimer *m_debounce = nullptr;
    std::optional<WikiIndex> m_index;
    bool m_offline = false;
    std::optional<QDateTime> m_syncedAt;
    QString m_screenFilter;
    QString m_roleFilter;
    QString m_platformFilter;
    std::optional<QList<WikiTopicCard>> m_results;
    bool m_searching = false;
};

/// One help topic: title, update date and content blocks (headings, list items, notes,
/// pictures that open zoomed, video cards, paragraphs); a saved copy shows with the offline
/// note. A `KScreen`; no answer shows the failed-load pane with the wiki's texts. UI thread.
class VelmarWikiTopicScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    /// `ref`: the slug, or the id as decimal text; `title`: the tapped card's, shown until the
    /// page is loaded.
    VelmarWikiTopicScreen(VelmarWiki *wiki, QString ref, QString title = {},
                          QWidget *parent = nullptr);

    [[nodiscard]] const QString &ref() const { return m_ref; }
    [[nodiscard]] const std::optional<WikiTopic> &topic() const { return m_topic; }
    [[nodiscard]] bool offline() const { return m_offline; }
    /// The title shown now.
    [[nodiscard]] QString shownTitle() const;

Q_SIGNALS:
    void rebuilt();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;

private:
    void rebuild();
    [[nodiscard]] QWidget *block(const WikiBlock &block, QWidget *parent);
    [[nodiscard]] QWidget *videoCard(const WikiBlock &block, QWidget *parent);

    QPointer<VelmarWiki> m_wiki;
    QString m_ref;
    QString m_cardTitle;
    KScreenFrame m_frame;
    QLabel *m_title = nullptr;
    std::optional<WikiTopic> m_topic;
    bool m_offline = false;
};

/// What the wiki's main screen (`VelmarWikiScreen`) opens with: the tab to open on ("faq" …; none
/// for the first). Value type.
struct VelmarWikiArgs {
    static constexpr const char *kScreen = "VelmarWikiScreen";
    std::optional<QString> tab;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&VelmarWikiArgs::tab, "tab")};
    }
    [[nodiscard]] static VelmarWikiArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<VelmarWikiArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What a topic page (`VelmarWikiTopicScreen`) opens with: the topic's reference (trimmed; none
/// opens nothing) and the title to show until it is loaded. Value type.
struct VelmarWikiTopicArgs {
    static constexpr const char *kScreen = "VelmarWikiTopicScreen";
    QString topic;
    QString title;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&VelmarWikiTopicArgs::topic, "topic"),
                          kargs::caller(&VelmarWikiTopicArgs::title, "title")};
    }
    [[nodiscard]] static VelmarWikiTopicArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<VelmarWikiTopicArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// Opens the wiki's pages on the current navigator.
struct VelmarWikiNav {
    /// The wiki's main screen; completes when it is closed.
    static QCoro::Task<QVariant> open(std::optional<QString> tab = std::nullopt);
    /// A topic page; `title` shows until the page is loaded.
    static QCoro::Task<QVariant> openTopic(QString ref, QString title = {});
};

/// Shows the picture at `src` zoomable (1× to 5×) over the whole window on a dark scrim; a tap
/// on the picture, outside it, or the close button closes it. Catches its own failures.
QCoro::Task<void> wikiZoom(QWidget *context, QString src, VelmarWiki *wiki);
