// The indented-lines view's model and the tree's model under Qt's model
// tester through a window's life: loads, a reload, a refused load, a pass
// that fails, and the views emptied by the mask chooser.
#include <QAbstractItemModelTester>
#include <QTimer>

#include "fixture.h"

TEST_F(WindowTest, ViewModelsPassTheModelTester)
{
    writeFile(doc("one.htm"), "<html><head><title>a</title></head><body><p>x<br>y</p><ul><li>1</ul></body></html>");
    writeFile(doc("two.htm"), "<a><b><c></c></b></a><d>");
    writeFile(doc("bin.htm"), std::string("\x01\x02", 2));
    auto &w = open();
    using Tester = QAbstractItemModelTester;
    Tester lines(w.ShowResultListModel, Tester::FailureReportingMode::Fatal);
    Tester tree(w.TreeIndent1->model(), Tester::FailureReportingMode::Fatal);

    doubleClick("one.htm");
    ASSERT_TRUE(failures.empty());
    w.ExpandBtnClick();
    EXPECT_GT(w.ShowResultListModel->rowCount(), 5);
    doubleClick("two.htm");
    EXPECT_EQ(w.TreeIndent1->model()->rowCount(), 3); // <a>, </a>, <d>
    w.CollapseBtnClick();
    doubleClick("bin.htm"); // refused: nothing changes
    EXPECT_EQ(boxes.size(), 1u);

    // A trace that cannot be written ends the pass: the list is emptied, the tree stays.
    QFile::remove(QString::fromStdString(doc("runlog.log")));
    QDir(docs()).mkdir(QStringLiteral("runlog.log"));
    doubleClick("one.htm");
    EXPECT_EQ(w.ShowResultListModel->rowCount(), 0);
    QDir(docs()).rmdir(QStringLiteral("runlog.log"));
    doubleClick("two.htm");

    // The mask chooser empties both views.
    QTimer::singleShot(0, w.MaskSetForm, [&w] { w.MaskSetForm->MaskgroupItem[1]->click(); });
    w.FileListBox1MouseDown(Qt::RightButton);
    EXPECT_EQ(w.ShowResultListModel->rowCount(), 0);
    EXPECT_EQ(w.TreeIndent1->model()->rowCount(), 0);
}
