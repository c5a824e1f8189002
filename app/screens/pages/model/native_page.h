#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page_action.h"
#include "screens/pages/model/native_page_blocks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace area::pages {

/// The answer of a post: the message it shows (none when "") and whether the page loads
/// again (unless `reload` is the JSON false). Reading fails nothing. Value type.
struct NativePagePostAnswer {
    QString message;
    bool reload = true;

    [[nodiscard]] static NativePagePostAnswer fromJson(const kjson::Object &answer);
};

/// The hero of a page: title, eyebrow, its own subtitle (none when the hero has no such
/// member, so that the page's shows), avatar, badges and the keys of the page actions it shows.
struct NativePageHero {
    QString title;
    QString eyebrow;
    std::optional<QString> subtitle;
    QString avatarUrl;
    QList<NativePageBadge> badges;
    QStringList actionKeys;
};

/// The notice over the blocks: its text and tone word ("info" when none or null).
struct NativePageNotice {
    QString text;
    QString tone;
};

struct NativePageTab {
    QString key;
    QString label;
    std::optional<int> count;
    bool active = false;
};

/// The search field: whether Enter searches on the server, under which parameter ("q" when
/// none or null), and the placeholder.
struct NativePageSearch {
    bool server = false;
    QString name;
    QString placeholder;
};

/// The pager: the page count and the current page (1 when not a number) and its parameter
/// ("p" when none or null).
struct NativePagePagination {
    qint64 pages = 1;
    qint64 page = 1;
    QString param;
};

/// The server sort of a page: its parameter names and the current key and direction.
struct NativePageServerSort {
    QString param;
    QString directionParam;
    QString key;
    QString direction;
};

struct NativePageOption {
    QString value;
    QString label;
    bool operator==(const NativePageOption &other) const = default;
};

/// One control of the filter row. `type` is "select" when none or null; `value` is the
/// server's value as text, `stringValue` the same only when the server sent a text (the one an
/// authoritative filter writes into the query).
struct NativePageFilter {
    QString name;
    QString label;
    QString type;
    QString value;
    std::optional<QString> stringValue;
    QList<NativePageOption> options; ///< every map entry of `options`, in order
    bool emptyMeansAll = false;
    bool authoritative = false;
    bool clearable = false;
    QString clearLabel;
    QString applyLabel;

    [[nodiscard]] static NativePageFilter fromJson(const kjson::Object &filter);
};

/// A "brisel-page/1" page model (page_view.php). Reading fails nothing: a page of another
/// `schema` (a text other than "brisel-page/1", or any other kind than none and null) reads as
/// `native` false and shows only its web button; every member of the wrong kind reads as
/// empty (texts as `kjson::plainStr`, flags the JSON true, lists that are no list as none and
/// their entries that are no map skipped, maps that are no map as none). The `blocks` are read
/// as `NativePageBlock`s, and `content` is the whole answer as it came, which the print service
/// lays out. Value type.
struct NativePage {
    bool native = true;
    /// The title: none when the answer has none or null.
    std::optional<QString> title;
    /// The answer has a `title` member, null included (the CSV file is then named after it).
    bool titleGiven = false;
    QString subtitle;
    QString webUrl;
    std::optional<NativePageHero> hero;
    std::optional<NativePageNotice> notice;
    QList<NativePageTab> tabs;
    QString tabParam; ///< "tab" when none or null
    std::optional<NativePageSearch> search;
    std::optional<NativePagePagination> pagination;
    /// `pagination.param` when the page has one that is not null, else "p".
    QString pageParam;
    /// None when off or when its parameters clash with each other, "page" or `pageParam`.
    std::optional<NativePageServerSort> serverSort;
    QList<NativePageFilter> filters;
    QList<NativePageAction> actions;
    QList<NativePageBlock> blocks;
    kjson::Object content;

    [[nodiscard]] static NativePage fromJson(const kjson::Object &answer);
};

/// The server sort of a page model as `NativePage::serverSort` reads it.
[[nodiscard]] std::optional<NativePageServerSort> nativeServerSort(const kjson::Object &page,
                                                                   const QString &pageParam);

} // namespace area::pages
