// The practice summary's text and dialog.
#include "host/practice_summary.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {

QString PracticeSummary::title(const QString& piece, const practice::Summary& summary) {
    // Only the right and wrong counts appear in the title; missed, early and late are left to the
    // text.
    return piece + tr("：正确 %1，错误 %2").arg(summary.tally.right).arg(summary.tally.wrong);
}

QString PracticeSummary::text(const practice::Summary& summary, practice::Mode mode) {
    const practice::Tally& tally = summary.tally;
    QStringList lines;
    if (mode == practice::Mode::kInTime) {
        // Right includes early and late, so the on-time count is what remains: right 10, early 2
        // and late 1 leave 7.
        const int on_time = tally.right - tally.early - tally.late;
        lines << tr("正确 %1（准时 %2，偏早 %3，偏晚 %4）")
                     .arg(tally.right)
                     .arg(on_time)
                     .arg(tally.early)
                     .arg(tally.late);
        lines << tr("错误 %1，漏弹 %2").arg(tally.wrong).arg(tally.missed);
        // The spread is rounded to whole milliseconds.
        lines << tr("节奏偏差 %1 毫秒").arg(qRound(summary.spread_ms));
    } else {
        lines << tr("正确 %1，错误 %2").arg(tally.right).arg(tally.wrong);
    }
    // The number of passes is shown only when a loop went round more than once.
    if (summary.passes > 1) lines << tr("共 %1 遍").arg(summary.passes);
    lines << tr("用时 %1 秒").arg(summary.seconds, 0, 'f', 1);
    return lines.join(QLatin1Char('\n'));
}

// When the take is no new best, outcome.before is read, so it must then hold a value. Accuracy is
// shown with no decimals and time with one; a save error is added on a second line.
QString PracticeSummary::best_text(const BestStore::Outcome& outcome, const practice::Best& take) {
    auto best = [](const practice::Best& best) {
        return tr("准确率 %1%，用时 %2 秒")
            .arg(best.accuracy, 0, 'f', 0)
            .arg(best.seconds, 0, 'f', 1);
    };
    QString line = outcome.new_best ? tr("新的个人最佳：") + best(take)
                                    : tr("个人最佳：") + best(*outcome.before);
    if (!outcome.error.isEmpty()) line += '\n' + tr("个人最佳无法保存：") + outcome.error;
    return line;
}

QDialog* PracticeSummary::show(QWidget* parent, const QString& title, const QString& text,
                               std::function<void()> again) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("practice_summary"));
    // Closing deletes the dialog, so the returned pointer stays valid only until it closes; the
    // header keeps it in a QPointer, which turns null when the dialog goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(text, dialog);
    label->setObjectName(QStringLiteral("practice_summary_text"));
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* again_button = buttons->addButton(tr("再来一次"), QDialogButtonBox::AcceptRole);
    again_button->setObjectName(QStringLiteral("practice_again"));
    buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    // The dialog closes first, and deletion on close is deferred, so the lambda still runs to the
    // end; an empty again callback does nothing.
    QObject::connect(again_button, &QPushButton::clicked, dialog,
                     [dialog, again = std::move(again)] {
                         dialog->close();
                         if (again) again();
                     });
    // Shown without blocking, so show() returns at once while the dialog stays open.
    dialog->show();
    return dialog;
}

}  // namespace host
