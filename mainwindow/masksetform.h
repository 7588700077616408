#pragma once
// TMaskSetForm: the borderless chooser of the file list's name pattern
// (HTML files, all files, or one extension).
#include <QButtonGroup>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

class TMaskSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaskSetForm(QWidget *parent = nullptr);

    // The radio group: ItemIndex and the three items.
    QGroupBox *Maskgroup;
    QButtonGroup *MaskgroupItems;
    QRadioButton *MaskgroupItem[3];
    QFrame *Panel1;
    QLabel *Label2;
    QLineEdit *extedit;

    int ItemIndex() const { return MaskgroupItems->checkedId(); }
    // Selects an item without it counting as the user's choice.
    void setItemIndex(int index);
    int savedChoice() const { return savedChoice_; }

    void FormCreate();
    void FormActivate();
    void MaskgroupClick();
    // Returns true when the key is taken (Enter, Escape).
    bool exteditKeyDown(int key);
    // The character to insert for a typed one; empty drops it.
    static QString exteditKeyPress(const QString &typed);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int savedChoice_ = 0;
};
