// The summary at the end of a practice take: what it counted, how long it took, and the dialog in
// the score window that shows it with "再来一次".
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

#include "host/best_store.h"
#include "host/practice/practice.h"

class QDialog;
class QWidget;

namespace host {

class PracticeSummary {
    Q_DECLARE_TR_FUNCTIONS(PracticeSummary)

  public:
    // The dialog's title: the piece and the take's main counts, so they show in a task bar too.
    static QString title(const QString& piece, const practice::Summary& summary);
    // The take's counts as lines of text; in time also early, late and the timing spread.
    static QString text(const practice::Summary& summary, practice::Mode mode);
    // The line on the personal best: the new one, or the one this take did not beat.
    static QString best_text(const BestStore::Outcome& outcome, const practice::Best& take);
    // Shows `text` in a small dialog over `parent` that does not block; "再来一次" runs `again`.
    // The dialog deletes itself when closed.
    static QDialog* show(QWidget* parent, const QString& title, const QString& text,
                         std::function<void()> again);
};

}  // namespace host
