#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The DX finance page's model: the page answer of dx_finance_page.php read once into typed
/// parts, and the small readers every tab reads it with. Widget-free; pure; any thread.
namespace area::automation_finance {

/// A colour written "#RRGGBB" (opaque) or "#AARRGGBB" (alpha first); every "#" is ignored.
/// Anything that is not hexadecimal reads as opaque #64748B.
[[nodiscard]] QColor dxfHex(const QString &text);
/// The columns of a grid of equal cells `minCellWidth` wide at least, in `width`: between 1
/// and `maxCols`.
[[nodiscard]] int dxfGridColumns(double width, int maxCols, double minCellWidth);
/// The width of one of `columns` cells in `width`, with 1 px between cells.
[[nodiscard]] double dxfGridCellWidth(double width, int columns);
/// `url` with the query item `key`=`value` added after its other items and before any
/// fragment.
[[nodiscard]] QString dxfWithQueryItem(const QString &url, const QString &key,
                                       const QString &value);
/// The file name of an invoice's PDF, "invoice_<id>.pdf", with every character that could
/// leave the folder or trouble a file system ("/", "\\", ":", "..", controls) replaced by "_".
[[nodiscard]] QString dxfInvoiceFileName(const QString &id);

/// A link of the page: a route key with its record id, arguments and web address, as
/// `KNav::open` takes them. An absent, non-map or empty map link is `empty()` and opens nothing.
struct DxfLink {
    QString route;
    qint64 id = 0;
    kjson::Object args;
    QString webUrl;
    bool present = false;

    [[nodiscard]] bool empty() const { return !present; }
    [[nodiscard]] static DxfLink fromJson(const kjson::Value *value);
};

/// One recent receipt of the overview.
struct DxfReceipt {
    QString company;
    QString description;
    QString date;
    QString amount;
};

/// The overview tab's block (`overview`). Every figure is the server's ready text; `positive`,
/// `guard_on` are true only for the JSON true; the percentages read as numbers (0 when they do
/// not read as one).
struct DxfOverview {
    bool positive = false;
    QString balance;
    QString in;
    double inPct = 0;
    QString out;
    double outPct = 0;
    QString received;
    QString open;
    QString openCount;
    QString overdue;
    QString costCount;
    QString mrr;
    QString contracts;
    QString analysis;
    QString furikomi;
    QString dossiersCount;
    QString dossiersOpen;
    QString dossiersPaid;
    DxfLink ledgerLink;
    bool guardOn = false;
    QString lastCron;
    QString sched;
    QString lifecycle;
    QList<DxfReceipt> recent;
    QString recentCount;

    [[nodiscard]] static DxfOverview fromJson(const kjson::Object &block);
};

/// The dossier an invoice belongs to.
struct DxfDossier {
    QString code;
    DxfLink link;
};

/// The last payment request sent for an invoice.
struct DxfCharge {
    QString channel;
    QString when;
    QString read;
    bool readOk = false;
};

/// A row of the invoices: a group ("group"), a customer invoice ("inv"), an extra billing line
/// ("extra") or a plain row (any other type).
struct DxfInvoiceEntry {
    QString type;
    // Group rows.
    QString ref;
    QString kind;
    QString countLabel;
    QString notes;
    QString dueMore;
    QString pill;
    QString mix;
    QString emailed;
    QString emails;
    QString total;
    QString totalNote;
    DxfLink link;
    // Other rows.
    QString id;
    bool inGroup = false;
    QString period;
    DxfLink clientLink;
    QString number;
    QString description;
    QString note;
    QString status;
    QString statusLabel;
    QString amount;
    bool pdf = false;
    std::optional<DxfDossier> dossier;
    std::optional<DxfCharge> charge;
    // Both.
    QString company;
    QString due;
    QString tone;

    [[nodiscard]] bool isGroup() const { return type == u"group"; }
    [[nodiscard]] static DxfInvoiceEntry fromJson(const kjson::Object &entry);
};

/// The invoices tab's block (`invoices`).
struct DxfInvoices {
    QHash<QString, QString> counts; ///< `counts`: each sub-tab's badge as its text
    QString contracts;
    QString pending;
    bool hasGroups = false;
    QList<DxfInvoiceEntry> entries;

    /// The badge of a sub-tab ("all", "open", "overdue", "analysis"), empty when missing.
    [[nodiscard]] QString count(const char *sub) const;
    /// The rows of a sub-tab, in order: for "all" every row but a non-group one whose status
    /// is "canceled"; for any other every group row and the rows whose status is the word.
    [[nodiscard]] QList<DxfInvoiceEntry> rowsOf(const QString &sub) const;
    /// The places in `entries` of the rows of a sub-tab, in order.
    [[nodiscard]] QList<qsizetype> indexesOf(const QString &sub) const;
    [[nodiscard]] static DxfInvoices fromJson(const kjson::Object &block);
};

/// A client of the invoices tab's picker.
struct DxfClient {
    qint64 value = 0;
    QString label;
};

/// A bank-transfer proof in review.
struct DxfProof {
    QString id;
    QString company;
    QString statusLabel;
    QString tone;
    QString when;
    QString invoice;
    QString readAmount;
    QString readDate;
    QString payer;
    QString confidence;
    /// Present when the answer has `read_ok`: true only for the JSON true.
    std::optional<bool> readOk;
    /// The reasons when `reasons` is a list (its entries' text forms); nothing otherwise.
    QStringList reasons;
    QString error;
    DxfLink proofLink;

    [[nodiscard]] static DxfProof fromJson(const kjson::Object &proof);
};

/// The monthly cost ceiling (`costs.limit`). `over` is true only for the JSON true; the
/// percentages read as numbers (0 when they do not read as one).
struct DxfCeiling {
    bool over = false;
    QString projected;
    QString usage;
    QString limit;
    QString excess;
    QString headroom;
    double fill = 0;
    double mark = 0;
    double overPct = 0;

    /// The ceiling bar's parts in a bar `width` wide: the fill, the over-ceiling segment (from
    /// the marker) and the marker's left edge. The fill and the segment are clipped to the bar
    /// and negative lengths draw nothing; the 2 px marker stays inside the bar.
    struct Bar {
        double fillWidth = 0;
        double overFrom = 0;
        double overWidth = 0;
        double markerX = 0;
    };
    [[nodiscard]] Bar barAt(double width) const;
    [[nodiscard]] static DxfCeiling fromJson(const kjson::Object &block);
};

/// The dossier of a service or of a person on the payroll.
struct DxfCostDossier {
    QString code;
    QString meta;
    DxfLink link;
};

/// A contracted, planned or ended service (`costs.services`). `analysis` is true only for the
/// JSON true.
struct DxfService {
    QString state;
    QString stateLabel;
    QString search;
    QString name;
    QString sub;
    QString icon;
    QString color;
    QString charge;
    QString chargeSub;
    QString monthAmount;
    QString due;
    QString notDueHint;
    QString payStatus;
    QString payLabel;
    QString paidNote;
    std::optional<DxfCostDossier> dossier;
    bool analysis = false;

    /// Whether the row passes the state filter (`all` or its word) and the query: the query
    /// trimmed and lower-cased is empty or found in `search` as it stands.
    [[nodiscard]] bool passes(const QString &state, const QString &query) const;
    [[nodiscard]] static DxfService fromJson(const kjson::Object &row);
};

/// A category of the services budget; `weight` is `share` × 100 rounded (halves away from 0),
/// held to 1 … 10000; a share that does not read as a number counts as 0.
struct DxfCategory {
    QString label;
    QString monthly;
    QString meta;
    QString color;
    int weight = 1;

    [[nodiscard]] static int weightOf(double share);
};

/// A person's share of the payroll. `missing` is true only for the JSON true.
struct DxfPayrollItem {
    QString name;
    QString sub;
    QString gross;
    QString departments;
    QString share;
    QString allocated;
    QString status;
    QString statusLabel;
    bool missing = false;
    std::optional<DxfCostDossier> dossier;

    /// The pill tone of a payroll status: "paid" ok, "partial" info, "overdue" bad, anything
    /// else warn.
    [[nodiscard]] static QString toneOf(const QString &status);
};

/// The payroll block (`costs.payroll`).
struct DxfPayroll {
    QList<DxfPayrollItem> items;
    QString count;
    QString allocated;
    QString paid;
    QString open;
    QString missing;
    DxfLink timeLink;
    DxfLink dossiersLink;
};

/// A line of the cost summary's lists: a dot colour, a label and a value.
struct DxfReportLine {
    QString key;
    QString color;
    QString label;
    QString count;
    QString monthly;
};

/// The costs tab's block (`costs`): the ceiling (absent when `limit` is absent or null), the
/// cost equation, the services with their month figures and budget, the payroll and the cost
/// summary. Every figure is the server's ready text.
struct DxfCosts {
    std::optional<DxfCeiling> ceiling;
    QString servicesBudget;
    QString payrollAllocated;
    QString totalMonthly;
    QString contracted;
    QString planned;
    QString annual;
    QString servicesCount;
    QString payrollCount;
    QString reportsCount;
    QList<DxfService> services;
    QHash<QString, QString> statusCounts; ///< `status_counts`: each state's count as its text
    QString monthDue;
    QString monthPaid;
    QString monthOpen;
    QString monthLinked;
    DxfLink monthDossiersLink;
    QList<DxfCategory> categories;
    DxfPayroll payroll;
    QList<DxfReportLine> reportStatus;
    QList<DxfReportLine> reportCategories;
    QString reportItems;
    DxfLink reportsLink;

    /// The count of a state chip: `status_counts` of the word, "0" when absent or null.
    [[nodiscard]] QString stateCount(const QString &state) const;
    [[nodiscard]] static DxfCosts fromJson(const kjson::Object &block);
};

/// What the finance page's route arguments open: the tab (`fintab`: "overview", "invoices",
/// "furikomi" or "costs"; "approvals" opens the invoices' analysis; anything else the
/// overview), the invoices' sub-tab (`invsub`: "all", "open", "overdue" or "analysis", else
/// "open"), the costs' sub-view (`costsub`: "services", "payroll" or "reports", else
/// "services") and the client filter (`client` as a whole number, 0 for none or below).
struct DxFinanceView {
    QString tab;
    QString invSub;
    QString costSub;
    qint64 client = 0;

    [[nodiscard]] static DxFinanceView fromArgs(const kjson::Object &args);
};

/// The answer of dx_finance_page.php. Reading rules: the answer must hold a map `labels` (the
/// page's every text) or it is no finance page and `fromJson` throws; everything else is
/// tolerant: a missing or mistyped map reads as empty, a list as empty (entries that are not
/// maps skipped), a text as empty, a number that does not read as 0, a flag as false unless it
/// is the JSON true. `client` is the whole number the answer was computed for (0: none).
/// `tabs.furikomi` and `delinquent` read as numbers, and each also as its text (`kjson::str`: a
/// number as the server wrote it), which the badges show.
struct DxFinancePage {
    QHash<QString, QString> labels;
    qint64 client = 0;
    QString tabInvoices;
    double tabFurikomi = 0;
    QString tabFurikomiText;
    QString tabCosts;
    DxfLink reports;
    DxfLink correspondence;
    double delinquent = 0;
    QString delinquentText;
    QString webInvoices;
    QString webCosts;
    QString webFurikomi;
    bool canEdit = false;
    QString period;
    QList<DxfClient> clients;
    DxfInvoices invoices;
    DxfOverview overview;
    QList<DxfProof> proofs;
    DxfCosts costs;

    /// The page's text of `key`; empty when the labels have none.
    [[nodiscard]] QString label(const char *key) const;
    /// The web address of a tab's operational actions ("invoices", "costs", "furikomi").
    [[nodiscard]] QString web(QStringView key) const;
    [[nodiscard]] static DxFinancePage fromJson(const kjson::Object &answer);
};

} // namespace area::automation_finance
