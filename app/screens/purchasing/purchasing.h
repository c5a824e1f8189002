#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

/// Purchasing: the purchasing board, the detail of one purchase, my purchase requests, the goods
/// receipt and the quotations, with the purchase order documents sent to suppliers and the links
/// pasted into purchase requests.

/// Fetches the purchase order document sent to the supplier for `partId` under a modal
/// progress overlay and shows it in the PDF preview titled `title` (the document named
/// "<title>.pdf"); an answer that is not a PDF, or a failure, shows a red snack bar. Completes
/// when the preview closed or the failure was shown. UI thread.
QCoro::Task<void> kOpenSentOrderPdf(QWidget *context, qint64 partId, QString title);

/// Opens a link pasted into a purchase: a link on a trusted web host natively or in the
/// browser at once, any other http(s) link after the user confirms it (or copies it), and
/// nothing for a text that is no web address with a host. Completes when done. UI thread.
QCoro::Task<void> kOpenPurchaseLink(QWidget *context, QString link);
