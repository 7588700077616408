#pragma once
// TAboutBox: the product name, the version, the remarks with the conversion
// library's version, the copyright line and a contact link.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "internetlabel.h"

class QFrame;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Sets the three captions that change with each showing.
    void setTexts(const QString &versionText, const QString &comments, const QString &legalCopyright,
                  const QString &libraryVersion);

    QFrame *Panel1;
    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *Version;
    QLabel *Copyright;
    QLabel *Comments;
    QPushButton *OKButton;
    TInternetLabel *InternetLabel1;
    QLabel *Label1;

public slots:
    void OKButtonClick();
};

// The program's own 32 x 32 icon.
QPixmap programIcon();
// The contact address shown in the About box (a build setting).
QString contactAddress();
