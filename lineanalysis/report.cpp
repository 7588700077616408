/*
 * Builds the account from the window's public widgets and its grid model: the caption, spin box
 * and row lines first, then, only once a file is loaded, one tab-joined line per model row.
 */
#include "report.h"

#include <QFileDialog>
#include <QLabel>

#include "lineanalysis/braketcheckerform.h"

namespace lineanalysis {

QString describeWindow(const TBraketCheckerForm &form)
{
    QString out;
    out += QStringLiteral("Totalcount: %1\n").arg(form.Totalcount->text());
    out += QStringLiteral("SpinEdit1: %1 of %2\n").arg(form.SpinEdit1->value()).arg(form.SpinEdit1->maximum());
    out += QStringLiteral("rows: %1\n").arg(form.gridRowCount());
    // The label is found by object name among the dialog's children; when no child has that name,
    // this line is left out.
    if (const auto *lookIn = form.OpenDialog1->findChild<QLabel *>(QStringLiteral("lookInLabel")))
        out += QStringLiteral("OpenDialog1: %1\n").arg(lookIn->text());
    // The mark count appears only while its widget is visible.
    if (form.MarkCount->isVisible())
        out += QStringLiteral("MarkCount: %1\n").arg(form.MarkCount->text());
    const PairGridModel &m = *form.gridModel;
    if (!m.loaded())
        return out;
    // These are the model's rows, so the heading, a header rather than a row, is not among them.
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < PairGridModel::kColumns; ++c)
            cells << m.data(m.index(r, c), Qt::DisplayRole).toString();
        out += cells.join(u'\t') + u'\n';
    }
    return out;
}

} // namespace lineanalysis
