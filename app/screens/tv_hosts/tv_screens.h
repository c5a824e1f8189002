#pragma once

#include "screens/tv_hosts/tv_views.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class DadiTvBoardChrome;
class DadiVaduSource;
class DadiV2Source;
class DadiPeopleSource;
class DadiZftSource;
class DadiLiveMapSource;
class DadiTeamMapSource;
class DadiBoardSource;
class DadiAiSource;
class QVBoxLayout;

/// A full-window TV host screen: pushed on the root navigator without a title bar, it builds
/// one kit view (through the view table) over the data source it made, in its TV language
/// (`KTvLang::initial` at opening). It takes the keyboard focus when shown; Escape and the
/// view's close leave it (nothing when it is the only page). Language and theme changes
/// rebuild the view; sources stay. Owned by its navigator; UI thread.
class DadiTvScreen : public QWidget {
    Q_OBJECT
public:
    ~DadiTvScreen() override;

    [[nodiscard]] const QString &lang() const { return m_lang; }
    /// The view shown now.
    [[nodiscard]] QWidget *view() const { return m_view; }
    /// What the view shown now was built with.
    [[nodiscard]] const DadiTvViewInput &viewInput() const { return m_input; }

    /// The view's language change: rebuilds in `code`.
    void setLang(const QString &code);
    /// Pops this screen when it is not the navigator's only page.
    void leave();

    /// A view's link as a URL: texts that begin with "http" unchanged; otherwise a leading
    /// "/system/" becomes "/", leading slashes go and the rest follows the base URL and "/".
    [[nodiscard]] static QString absLink(const QString &link);
    /// Opens `absLink(link)` in the browser when its host is trusted.
    static void openLink(const QString &link);

protected:
    DadiTvScreen(const QString &className, QWidget *parent);

    /// What the view is built with now (a subclass may make its source here).
    virtual DadiTvViewInput makeInput() = 0;
    /// The host object: base URL, close, language change and, when asked, the link openers.
    [[nodiscard]] VaduHost vaduHost(bool openUrl, bool openViewer);
    /// Builds the view afresh.
    void rebuild();
    /// Keeps a source or store alive for the screen's life (it goes after the view).
    template <class T>
    T *own(std::unique_ptr<T> object)
    {
        T *raw = object.get();
        m_owned.push_back(std::shared_ptr<T>(std::move(object)));
        return raw;
    }
    /// Whether a language change rebuilds the view (false: the subclass passes it on).
    virtual bool langChanged() { return true; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_lang;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_view;
    DadiTvViewInput m_input;
    std::vector<std::shared_ptr<void>> m_owned;
};

/// The sales-and-design board.
class SalesDesignTvScreen final : public DadiTvScreen {
    Q_OBJECT
public:
    explicit SalesDesignTvScreen(QWidget *parent = nullptr);

protected:
    DadiTvViewInput makeInput() override;
    bool langChanged() override;

private:
    DadiVaduSource *m_source;
};

/// The shell of the three V2 boards: operations, factory and factory V3 (V3 wins when both
/// flags are set); its source is made at the first build.
class DadiTvV2Shell : public DadiTvScreen {
    Q_OBJECT
public:
    [[nodiscard]] DadiV2Source *source() const { return m_source; }

protected:
    DadiTvV2Shell(const QString &className, bool isOps, bool isV3, QString procs, QWidget *parent);
    DadiTvViewInput makeInput() override;
    /// A V2 view takes the new language in place (its filters, search and pause stay).
    bool langChanged() override;

private:
    bool m_isOps;
    bool m_isV3;
    QString m_procs;
    DadiV2Source *m_source = nullptr;
    DadiTvStore *m_store = nullptr;
};

class OpsV2TvScreen final : public DadiTvV2Shell {
    Q_OBJECT
public:
    explicit OpsV2TvScreen(QWidget *parent = nullptr);
};

class FactoryV2TvScreen final : public DadiTvV2Shell {
    Q_OBJECT
public:
    explicit FactoryV2TvScreen(QWidget *parent = nullptr);
};

class FactoryV3TvScreen final : public DadiTvV2Shell {
    Q_OBJECT
public:
    explicit FactoryV3TvScreen(QString procs, QWidget *parent = nullptr);
};

/// One of the staff multi-boards, light or dark ("dadi.tv_theme").
class PeopleV2TvScreen final : public DadiTvScreen {
    Q_OBJECT
public:
    explicit PeopleV2TvScreen(QString key, QWidget *parent = nullptr);

    [[nodiscard]] bool dark() const { return m_dark; }
    /// The view's theme toggle: flips and stores the theme; the board repaints in the other
    /// palette without loading again.
    void toggleTheme();

protected:
    DadiTvViewInput makeInput() override;
    bool langChanged() override;

private:
    QString m_key;
    bool m_dark = false;
    DadiPeopleSource *m_source = nullptr;
};

/// Vehicles, stops and people on a live map, light or dark ("dadi.tlm.theme").
class LiveMapTvScreen final : public DadiTvScreen {
    Q_OBJECT
public:
    LiveMapTvScreen(QString company, QString center, QString zoom, QWidget *parent = nullptr);

    [[nodiscard]] bool dark() const { return m_dark; }
    [[nodiscard]] DadiLiveMapSource *source() const { return m_source; }
    /// The view's theme toggle: flips and stores the theme; the shown view takes the other
    /// palette. Invokable, so that a QA run pictures the dark map
    /// ("live_map_tv,invoke:LiveMapTvScreen:toggleTheme").
    Q_INVOKABLE void toggleTheme();

protected:
    DadiTvViewInput makeInput() override;
    bool langChanged() override;

private:
    QString m_company;
    QString m_center;
    QString m_zoom;
    bool m_dark = false;
    DadiLiveMapSource *m_source = nullptr;
    DadiTvStore *m_store;
};

/// One board of the TV boards kit, with its own chrome: back button and language picker,
/// shown at opening and for 4 s after every pointer press or move. Boards get "en" for "tl".
class TvBoardTvScreen final : public DadiTvScreen {
    Q_OBJECT
public:
    explicit TvBoardTvScreen(QString key, QWidget *parent = nullptr);

    [[nodiscard]] DadiTvBoardChrome *chrome() const { return m_chrome; }
    [[nodiscard]] QString boardLang() const;

protected:
    DadiTvViewInput makeInput() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_key;
    DadiBoardSource *m_source;
    DadiTvBoardChrome *m_chrome;
};

/// The production monitor, with a live-map source of its own for its map board.
class ZvrFenloTvScreen final : public DadiTvScreen {
    Q_OBJECT
public:
    explicit ZvrFenloTvScreen(QList<std::pair<QString, QString>> params, QWidget *parent = nullptr);

protected:
    DadiTvViewInput makeInput() override;
    /// The monitor takes the new language in place: board, play state and map stay.
    bool langChanged() override;

private:
    QList<std::pair<QString, QString>> m_params;
    DadiZftSource *m_source = nullptr;
    DadiLiveMapSource *m_mapSource;
    DadiTvStore *m_mapStore;
    DadiTvStore *m_store;
};

/// The staff locations of a department on a map.
class TeamMapTvScreen final : public DadiTvScreen {
    Q_OBJECT
public:
    explicit TeamMapTvScreen(QString dept, QWidget *parent = nullptr);

    [[nodiscard]] DadiTeamMapSource *source() const { return m_source; }

protected:
    DadiTvViewInput makeInput() override;

private:
    QString m_dept;
    DadiTeamMapSource *m_source;
};

/// The AI views: galaxy, graph, operations map or the pixel-art office.
class AiScreenTvScreen final : public DadiTvScreen {
    Q_OBJECT
public:
    explicit AiScreenTvScreen(QString screen, QWidget *parent = nullptr);
    /// The first view, once its data are in, shows the card `look` names (`vaduAiLook`: the
    /// galaxy's "star" or "galaxy", the graph's "node" or "vault"; another look shows none).
    AiScreenTvScreen(QString screen, const QString &look, QWidget *parent = nullptr);

    /// The overlay key of a view: "galaxy" → "vuridud_galaxy", "graph" → "vuridud",
    /// "opsmap" → "ai-operating-map", anything else "dadi_ai_office_v2".
    [[nodiscard]] static QString keyOf(const QString &screen);

protected:
    DadiTvViewInput makeInput() override;

private:
    QString m_screen;
    DadiAiSource *m_source;
};
